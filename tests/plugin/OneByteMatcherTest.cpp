/*
 * Checks that a search in text stored as one byte per character answers as Qt does on the full
 * QString. The first test takes one value at a time and holds each expected answer against Qt's
 * own result too, so a wrong table entry also fails. The second joins several texts into one run
 * of bytes with a list of end offsets and reads the hits from a bit mask, where bit i stands for
 * text i.
 */
#include <QStringList>
#include <QStringMatcher>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "plugin/OneByteMatcher.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// text is looked for in value, not the other way round: "ehl" is contained in "Mehl mahlen" but
// not equal to it.
struct MatchCase
{
    const char* name;
    QString text;
    QString value;
    Qt::CaseSensitivity caseSensitivity;
    bool contained;
    bool equal;
};

// The bytes of a value give what its text gives to Qt's own matching, letter case folded alike for the
// 256 characters of a plugin file.
TEST(OneByteMatcher, FindsInBytesWhatQtFindsInTheText)
{
    // The last cases need characters beyond U+00FF: the capital of U+00FF is U+0178, and U+00B5
    // folds to U+03BC. U+20AC is byte 80 in Windows-1252 but not in Latin-1, so it must not match
    // U+0080.
    const MatchCase cases[] = {
        {"same", u"Mehl"_s, u"Mehl"_s, Qt::CaseSensitive, true, true},
        {"inside", u"ehl"_s, u"Mehl mahlen"_s, Qt::CaseSensitive, true, false},
        {"at the end", u"len"_s, u"Mehl mahlen"_s, Qt::CaseSensitive, true, false},
        {"other case", u"mehl"_s, u"MEHL"_s, Qt::CaseSensitive, false, false},
        {"other case, folded", u"mehl"_s, u"MEHL"_s, Qt::CaseInsensitive, true, true},
        {"umlauts folded", u"M\u00fcHLE"_s, u"Windm\u00dchle"_s, Qt::CaseInsensitive, true, false},
        {"umlauts kept", u"m\u00fchle"_s, u"WINDM\u00dcHLE"_s, Qt::CaseSensitive, false, false},
        {"longer than the value", u"Mehlsack"_s, u"Mehl"_s, Qt::CaseInsensitive, false, false},
        {"a blank after it", u"M\u00fcller"_s, u"M\u00fcller "_s, Qt::CaseSensitive, true, false},
        {"\u00ff and its capital beyond one byte", u"\u00ff"_s, u"x\u00ffx"_s, Qt::CaseInsensitive, true,
            false},
        {"\u00ff's capital beyond one byte", u"\u0178"_s, u"x\u00ffx"_s, Qt::CaseInsensitive, true, false},
        {"\u00b5 folds beyond one byte", u"\u03bc"_s, u"\u00b5"_s, Qt::CaseInsensitive, true, true},
        {"\u00b5 as it is", u"\u03bc"_s, u"\u00b5"_s, Qt::CaseSensitive, false, false},
        {"a character no byte holds", u"\u20ac"_s, u"x\u0080x"_s, Qt::CaseInsensitive, false, false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OneByteMatcher matcher(c.text, c.caseSensitivity);
        // Lossless only while every value in the table stays below U+0100.
        const QByteArray bytes = c.value.toLatin1();
        // Only points into bytes, which therefore has to outlive it.
        const QLatin1String kept(bytes.constData(), bytes.size());
        std::vector<quint64> found(1);
        // A single end offset makes the value a run of one text, so a hit can only set a bit in
        // the first word.
        matcher.findIn(kept, {static_cast<quint32>(bytes.size())}, false, found);
        EXPECT_EQ(found.front() != 0, c.contained);
        EXPECT_EQ(matcher.equals(kept), c.equal);
        EXPECT_EQ(QStringMatcher(c.text, c.caseSensitivity).indexIn(c.value) >= 0, c.contained);
        EXPECT_EQ(c.value.compare(c.text, c.caseSensitivity) == 0, c.equal);
    }
}

struct RunCase
{
    const char* name;
    QString text;
    Qt::CaseSensitivity caseSensitivity;
    bool whole;
    // Indexes into the list of texts, empty ones counted.
    std::vector<int> found;
};

// The texts of a column kept one after another: a text is found in each one that holds it, never across
// the end of one into the next; empty texts hold nothing. An empty text is found nowhere.
TEST(OneByteMatcher, FindsTheTextsOfARunThatHoldTheText)
{
    const QStringList texts {u"Mehl"_s, u""_s, u"mehl mehl"_s, u"Meh"_s, u"lMehl"_s, u""_s, u"MEHL"_s};
    QByteArray run;
    std::vector<quint32> ends;
    for (const QString& text : texts) {
        run += text.toLatin1();
        // Each offset is one past the text's last byte and so the start of the next: 4, 4, 13, 16,
        // 21, 21, 25. An empty text repeats the offset before it.
        ends.push_back(static_cast<quint32>(run.size()));
    }
    // "Mehlm" occurs in the joined bytes twice, the first time across the empty text between
    // "Mehl" and "mehl mehl", yet no single text holds it.
    const RunCase cases[] = {
        {"any letter case", u"mehl"_s, Qt::CaseInsensitive, false, {0, 2, 4, 6}},
        {"this letter case", u"Mehl"_s, Qt::CaseSensitive, false, {0, 4}},
        {"not across ends: \"Meh\" + \"lMehl\"", u"Mehlm"_s, Qt::CaseInsensitive, false, {}},
        {"a letter in both cases", u"h"_s, Qt::CaseInsensitive, false, {0, 2, 3, 4, 6}},
        {"whole texts", u"mehl"_s, Qt::CaseInsensitive, true, {0, 6}},
        {"whole texts in this case", u"Meh"_s, Qt::CaseSensitive, true, {3}},
        {"nothing", u"Korn"_s, Qt::CaseInsensitive, false, {}},
        {"empty", u""_s, Qt::CaseInsensitive, false, {}},
    };
    // A bit set before stays set.
    constexpr quint64 before = quint64(1) << 63;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<quint64> found {before};
        OneByteMatcher(c.text, c.caseSensitivity)
            .findIn(QLatin1String(run.constData(), run.size()), ends, c.whole, found);
        // Indexes 0, 2, 4 and 6 give 0x55 in the low bits; the seven texts never reach bit 63.
        quint64 expected = before;
        for (const int index : c.found)
            expected |= quint64(1) << index;
        EXPECT_EQ(found, std::vector<quint64> {expected});
    }
    // Without texts there is no word to set a bit in, so the empty vector must stay empty.
    std::vector<quint64> found;
    OneByteMatcher(u"Mehl"_s, Qt::CaseInsensitive).findIn(QLatin1String(""), {}, false, found);
    EXPECT_TRUE(found.empty());
}

} // namespace
