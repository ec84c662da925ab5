#include <QStringMatcher>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "plugin/OneByteMatcher.h"

using namespace Qt::Literals::StringLiterals;

namespace {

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
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OneByteMatcher matcher(c.text, c.caseSensitivity);
        ASSERT_TRUE(matcher.usable());
        const QByteArray bytes = c.value.toLatin1();
        const QLatin1String kept(bytes.constData(), bytes.size());
        EXPECT_EQ(matcher.containedIn(kept), c.contained);
        EXPECT_EQ(matcher.equals(kept), c.equal);
        EXPECT_EQ(QStringMatcher(c.text, c.caseSensitivity).indexIn(c.value) >= 0, c.contained);
        EXPECT_EQ(c.value.compare(c.text, c.caseSensitivity) == 0, c.equal);
    }
}

// A text that one byte per character cannot hold, or whose folded form it cannot (µ folds to μ), is left
// to the text's own matching; an empty text matches nothing.
TEST(OneByteMatcher, TextsBeyondOneByteAreNotLookedForInBytes)
{
    EXPECT_FALSE(OneByteMatcher(u"\u20ac"_s, Qt::CaseSensitive).usable());
    EXPECT_FALSE(OneByteMatcher(u"\u00b5"_s, Qt::CaseInsensitive).usable());
    EXPECT_TRUE(OneByteMatcher(u"\u00b5"_s, Qt::CaseSensitive).usable());
    const OneByteMatcher empty(QString(), Qt::CaseInsensitive);
    EXPECT_FALSE(empty.containedIn(QLatin1String("Mehl")));
}

} // namespace
