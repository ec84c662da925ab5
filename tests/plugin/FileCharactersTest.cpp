#include <QString>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "plugin/FileCharacters.h"

namespace {

TEST(FileCharacters, TakesTypographicCharactersInTheirPlainFormsAndRefusesOthersBeyondOneByte)
{
    const struct
    {
        QString typed;
        QString text;
        QString refused;
    } cases[] = {
        {"Mühle ä ß ÿ", "Mühle ä ß ÿ", ""},
        {"„Gäste“ ”x”", "\"Gäste\" \"x\"", ""},
        {"‚a‘ b’", "'a' b'", ""},
        {"1–2—3", "1-2-3", ""},
        {"Warte…", "Warte...", ""},
        {"5 €", "5 EUR", ""},
        {"a\u00A0b\u2009c\u202Fd\u3000e", "a b c d e", ""},
        {"Łukasz – „Gäste“", "ukasz - \"Gäste\"", "Ł"},
        {"ŁŁő😀", "", "Łő😀"},
        {"Tab\tbleibt", "Tab\tbleibt", ""},
    };
    for (const auto& c : cases) {
        const FileCharacters::Fitted fitted = FileCharacters::fit(c.typed);
        EXPECT_EQ(fitted.text, c.text) << c.typed.toStdString();
        EXPECT_EQ(fitted.refused, c.refused) << c.typed.toStdString();
    }
}

TEST(FileCharacters, TheRefusalNamesEveryCharacter)
{
    EXPECT_EQ(FileCharacters::refusalMessage("Ł"), "„Ł“ kann in einer Plugindatei nicht gespeichert werden");
    EXPECT_EQ(FileCharacters::refusalMessage("Ł😀"),
        "„Ł“, „😀“ können in einer Plugindatei nicht gespeichert werden");
}

} // namespace
