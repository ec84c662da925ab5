/*
 * Checks how typed or pasted text is fitted to the one-byte characters of a plugin file.
 * FileCharacters::fit() splits its input into the text that remains, the characters it converted
 * and those it refused; the message functions turn these results into German sentences. The tests
 * are tables of input and exact output, so a changed wording has to be changed here too.
 */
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
        // Lists each converted character once, in the order of first appearance: the two ” around
        // x give a single ”.
        QString converted;
        // Refused characters are missing from the text and are listed once each as well, so ŁŁ
        // gives one Ł.
        QString refused;
    } cases[] = {
        {"Mühle ä ß ÿ", "Mühle ä ß ÿ", "", ""},
        {"„Gäste“ ”x”", "\"Gäste\" \"x\"", "„“”", ""},
        {"‚a‘ b’", "'a' b'", "‚‘’", ""},
        {"1–2—3", "1-2-3", "–—", ""},
        {"Warte…", "Warte...", "…", ""},
        {"5 €", "5 EUR", "€", ""},
        // The non-breaking space is a byte of the file (in UTF-8 text read one byte per character it is the
        // second byte of "à"): it stays.
        {"a\u00A0b\u2009c\u202Fd\u3000e", "a\u00A0b c d e", "\u2009\u202F\u3000", ""},
        {"Voil\u00C3\u00A0", "Voil\u00C3\u00A0", "", ""},
        {"Łukasz – „Gäste“", "ukasz - \"Gäste\"", "–„“", "Ł"},
        {"ŁŁő😀", "", "", "Łő😀"},
        {"Tab\tbleibt", "Tab\tbleibt", "", ""},
    };
    for (const auto& c : cases) {
        const FileCharacters::Fitted fitted = FileCharacters::fit(c.typed);
        EXPECT_EQ(fitted.text, c.text) << c.typed.toStdString();
        EXPECT_EQ(fitted.converted, c.converted) << c.typed.toStdString();
        EXPECT_EQ(fitted.refused, c.refused) << c.typed.toStdString();
    }
}

TEST(FileCharacters, TheRefusalNamesEveryCharacter)
{
    EXPECT_EQ(FileCharacters::refusalMessage("Ł"), "„Ł“ kann in einer Plugindatei nicht gespeichert werden");
    // Two characters need the plural verb. The emoji takes two UTF-16 units but must be named as
    // one character.
    EXPECT_EQ(FileCharacters::refusalMessage("Ł😀"),
        "„Ł“, „😀“ können in einer Plugindatei nicht gespeichert werden");
}

// One notice per paste: what was converted, with its plain form, and what was left out.
TEST(FileCharacters, ThePasteNoticeNamesWhatWasConvertedAndWhatWasLeftOut)
{
    const struct
    {
        QString pasted;
        // Conversions come first, omissions on the next line, and the notice is empty when nothing
        // was changed. The ó of Łódź fits into one byte and is therefore not mentioned.
        QString notice;
    } cases[] = {
        {"Preis 5 € Łódź",
            "Beim Einfügen ersetzt: „€“ durch „EUR“.\r\n„Ł“, „ź“ können in einer Plugindatei "
            "nicht gespeichert werden und wurden beim Einfügen weggelassen."},
        {"„a“ – b", "Beim Einfügen ersetzt: „„“ durch „\"“, „““ durch „\"“, „–“ durch „-“."},
        {"x 😀",
            "„😀“ kann in einer Plugindatei nicht gespeichert werden und wurde beim Einfügen weggelassen."},
        {"Mühle\u00A0ß", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileCharacters::pasteMessage(FileCharacters::fit(c.pasted)), c.notice)
            << c.pasted.toStdString();
}

} // namespace
