/*
 * Checks replacing text in the values of a plugin page: first a table of cases for replacing
 * everywhere, then a single hit, then the wording of the result message. The page tests build a
 * page from text lines and compare its values before a replacement, after it and once it is
 * undone. The table's cases share one page, so each must leave it as it was.
 */
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "document/Replacing.h"
#include "plugin/BlockValues.h"
#include "plugin/PluginValues.h"
#include "plugin/ValueMatch.h"
#include "tests/plugin/QtPrinters.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString gebaeude = u"Geb\u00e4ude"_s;

struct ReplaceCase
{
    const char* name;
    QString text;
    QString replacement;
    Qt::CaseSensitivity caseSensitivity;
    bool wholeValue;
    // Counts changed values, not matches: the title "Mehl und mehl" holds two matches of "mehl"
    // without letter case but adds 1.
    int count;
    QString values;
    // Characters of the replacement that are dropped because nothing stands in for them; the euro
    // sign below becomes "EUR" and is not listed.
    QString refused;
};

// Values only (labels and keys stay), every match in a value, with or without letter case, or whole
// values only; the replacement goes through the characters rule.
TEST(Replacing, ReplacesEveryMatchingValueOfAPageAsOneStep)
{
    DocumentFixture fixture;
    PluginDocument& page = fixture.open(QStringList {u"- title"_s, u"Mehl und mehl"_s}
        + block(gebaeude, {u"name"_s, u"M\u00fchle"_s, u"beruf"_s, u"Mehl"_s})
        + block(u"Rezept"_s, {u"name"_s, u"MEHL"_s, u"ware"_s, u"Mehlsack"_s})
        + block(u"Drache"_s, {u"name"_s, u"Mehl"_s}));
    const QString before = DocumentFixture::values(page);
    // The first block gives no production, yet "Mehl mahlen" shows as its default, and such
    // defaults are replaced too. The unknown type shows no values, so its name "Mehl" enters no
    // count.
    ASSERT_EQ(before,
        u"Titel=Mehl und mehl | Name=M\u00fchle,Beruf=Mehl,Produktion=Mehl mahlen | "
        u"Name=MEHL,Ware=Mehlsack,Menge= | Drache (unbekannter Typ)"_s);
    // In any case "mehl" is found in five values: the title, Beruf, Produktion, the name MEHL and
    // Mehlsack. In exact case "Mehl" misses MEHL, leaving 4. As whole values only Beruf and MEHL
    // match, giving 2, or 1 in exact case.
    const ReplaceCase cases[] = {
        {"anywhere, any case", u"mehl"_s, u"Korn"_s, Qt::CaseInsensitive, false, 5,
            u"Titel=Korn und Korn | Name=M\u00fchle,Beruf=Korn,Produktion=Korn mahlen | "
            u"Name=Korn,Ware=Kornsack,Menge= | Drache (unbekannter Typ)"_s,
            {}},
        {"anywhere, this case", u"Mehl"_s, u"Korn"_s, Qt::CaseSensitive, false, 4,
            u"Titel=Korn und mehl | Name=M\u00fchle,Beruf=Korn,Produktion=Korn mahlen | "
            u"Name=MEHL,Ware=Kornsack,Menge= | Drache (unbekannter Typ)"_s,
            {}},
        {"whole values, any case", u"mehl"_s, u"Korn"_s, Qt::CaseInsensitive, true, 2,
            u"Titel=Mehl und mehl | Name=M\u00fchle,Beruf=Korn,Produktion=Mehl mahlen | "
            u"Name=Korn,Ware=Mehlsack,Menge= | Drache (unbekannter Typ)"_s,
            {}},
        {"whole values, this case", u"Mehl"_s, u"Korn"_s, Qt::CaseSensitive, true, 1,
            u"Titel=Mehl und mehl | Name=M\u00fchle,Beruf=Korn,Produktion=Mehl mahlen | "
            u"Name=MEHL,Ware=Mehlsack,Menge= | Drache (unbekannter Typ)"_s,
            {}},
        {"replacement fitted to the file's characters", u"Mehl"_s, u"\u201eMehl\u201c\u2013\u20ac\u0141"_s,
            Qt::CaseSensitive, true, 1,
            u"Titel=Mehl und mehl | Name=M\u00fchle,Beruf=\"Mehl\"-EUR,Produktion=Mehl mahlen | "
            u"Name=MEHL,Ware=Mehlsack,Menge= | Drache (unbekannter Typ)"_s,
            u"\u0141"_s},
        {"a replacement that holds the text is not replaced again", u"l"_s, u"ll"_s, Qt::CaseSensitive, false,
            5,
            u"Titel=Mehll und mehll | Name=M\u00fchlle,Beruf=Mehll,Produktion=Mehll mahllen | "
            u"Name=MEHL,Ware=Mehllsack,Menge= | Drache (unbekannter Typ)"_s,
            {}},
        {"labels and keys are no values", u"Beruf"_s, u"Amt"_s, Qt::CaseInsensitive, false, 0, before, {}},
        {"an empty text matches nothing", u""_s, u"x"_s, Qt::CaseInsensitive, false, 0, before, {}},
        {"replaced by itself: nothing changes", u"Mehl"_s, u"Mehl"_s, Qt::CaseSensitive, false, 0, before,
            {}},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Replacing replacing(c.text, c.replacement, c.caseSensitivity, c.wholeValue);
        EXPECT_EQ(replacing.refused(), c.refused);
        EXPECT_EQ(replacing.replaceAll(page), c.count);
        EXPECT_EQ(DocumentFixture::values(page), c.values);
        // However many values change, they make up one history entry; without a change there is
        // neither an entry nor an undo text.
        EXPECT_EQ(page.history().count(), c.count > 0 ? 1 : 0);
        EXPECT_EQ(page.history().undoText(), c.count > 0 ? u"Alle ersetzen"_s : QString());
        page.undo();
        EXPECT_EQ(DocumentFixture::values(page), before);
        EXPECT_FALSE(page.isModified());
        // Drops the undone step, so that the next case can again expect a count of 1 or 0.
        page.history().clear();
    }
}

// "Ersetzen" replaces the hit alone, and only while it still matches.
TEST(Replacing, ReplacesOneHitAsOneStep)
{
    DocumentFixture fixture;
    PluginDocument& page
        = fixture.open(block(gebaeude, {u"name"_s, u"Mehlhaus"_s, u"beruf"_s, u"Mehl und Mehl"_s}));
    const Replacing replacing(u"mehl"_s, u"Korn"_s, Qt::CaseInsensitive, false);
    const std::vector<SearchHit> hits = ValueMatch(u"mehl"_s, Qt::CaseInsensitive, false).find(page.values());
    // The name, the profession and the default of the production.
    ASSERT_EQ(hits.size(), 3u);
    // The second hit is the profession. A hit stands for a whole value, so both matches in it are
    // replaced, while the name stays.
    EXPECT_TRUE(replacing.replaceOne(page, hits[1]));
    EXPECT_EQ(DocumentFixture::value(page, 0, u"Beruf"_s), u"Korn und Korn"_s);
    EXPECT_EQ(DocumentFixture::value(page, 0, u"Name"_s), u"Mehlhaus"_s);
    EXPECT_EQ(page.history().undoText(), u"Ersetzen"_s);
    EXPECT_FALSE(replacing.replaceOne(page, hits[1])) << "no longer a hit";
    EXPECT_FALSE(replacing.replaceOne(page, {5, 0, 0})) << "no such block";
    // The two refused calls added no entry, so one undo takes back the only replacement.
    EXPECT_EQ(page.history().count(), 1);
    page.undo();
    EXPECT_EQ(DocumentFixture::value(page, 0, u"Beruf"_s), u"Mehl und Mehl"_s);
}

TEST(Replacing, CountMessageNamesValuesAndPlugins)
{
    EXPECT_EQ(Replacing::countMessage(12, 3), u"12 Werte in 3 Plugins ersetzt"_s);
    // The singular is for exactly 1; zero takes the plural.
    EXPECT_EQ(Replacing::countMessage(1, 1), u"1 Wert in 1 Plugin ersetzt"_s);
    EXPECT_EQ(Replacing::countMessage(0, 0), u"0 Werte in 0 Plugins ersetzt"_s);
}

} // namespace
