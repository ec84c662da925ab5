/*
 * Checks how plugin text is split into lines and how a key is looked up in it. The text is a
 * header followed by blocks, each opened by a line ">" and normally closed by "<"; a field is a
 * key line starting with a hyphen, with its value on the next line. Two helpers build a reader
 * from bytes or lines, tables drive the key rule, the scope walk and the block count, and later
 * tests use files, odd bytes and large inputs. GetField answers a failed lookup with the caller's
 * default, CountScopes answers misplaced markers with -1, and a failed or stopped read gives null.
 */
#include <algorithm>
#include <unistd.h>

#include <QBuffer>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "plugin/KeyWordIndex.h"
#include "plugin/TPluginReader.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// No value in these tests is this text, so a lookup that finds nothing can be told from one that
// finds an empty value.
const QString fallback = u"default"_s;

// The buffer is passed unopened and is gone on return, so read must open it itself and the reader
// must keep what it needs of the bytes.
std::unique_ptr<TPluginReader> readerOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return TPluginReader::read(&buffer);
}

// No terminator follows the last line, so an empty last line would vanish: {"- a", ""} becomes "-
// a\n", which is a single line. The emptyValue case therefore needs its further line "x".
// Characters outside Latin-1 do not survive this helper.
std::unique_ptr<TPluginReader> readerOfLines(const QStringList& lines)
{
    return readerOf(lines.join(u'\n').toLatin1());
}

// One row of the key rule. The name becomes part of the test's name, so it must be unique in its
// table and hold only letters, digits and underscores.
struct MatchCase
{
    const char* name;
    QString keyLine;
    QString key;
    bool matches;
    friend void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }
};

class KeyMatchingRule : public testing::TestWithParam<MatchCase>
{
};

TEST_P(KeyMatchingRule, DecidesWhetherAKeyLineMatches)
{
    EXPECT_EQ(TPluginReader::keyLineMatches(GetParam().keyLine, GetParam().key), GetParam().matches);
}

// Runs the same rows through a whole reader, so that GetField and the static rule cannot drift
// apart. Without a ">" both lines belong to scope 0, and a value follows the key line, so the
// fallback can only mean that the key did not match.
TEST_P(KeyMatchingRule, DecidesWhatGetFieldFinds)
{
    const auto reader = readerOfLines({GetParam().keyLine, u"value"_s});
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetField(GetParam().key, 0, fallback), GetParam().matches ? u"value"_s : fallback);
}

// A key matches when the line starts with a hyphen, the key stands at index 0, 1 or 2, and a blank
// or the line's end follows it. So "-  name" fails for "name", which starts at index 3, and "-
// names" fails because an "s" follows. An empty key needs that blank or end at index 1 or 2: "-x
// y" has it at 2, "-xy z" only at 3. Characters are lower-cased one for one, so a sharp s never
// equals "SS", and U+00D7 stays apart from U+00F7 although they differ by 0x20, like a capital and
// its small letter.
INSTANTIATE_TEST_SUITE_P(TPluginReader, KeyMatchingRule,
    testing::Values(MatchCase {"blankThenKey", u"- name"_s, u"name"_s, true},
        MatchCase {"caseInsensitive", u"- Name"_s, u"NAME"_s, true},
        MatchCase {"noBlank", u"-name"_s, u"name"_s, true},
        MatchCase {"anyOneCharacter", u"--name"_s, u"name"_s, true},
        MatchCase {"anyOneCharacterColon", u"-:name"_s, u"name"_s, true},
        MatchCase {"twoBlanks", u"-  name"_s, u"name"_s, false},
        MatchCase {"restIgnored", u"- name old text"_s, u"name"_s, true},
        MatchCase {"notAPrefixMatch", u"- names"_s, u"name"_s, false},
        MatchCase {"secondWord", u"- my name"_s, u"name"_s, false},
        MatchCase {"firstWord", u"- my name"_s, u"my"_s, true},
        MatchCase {"emptyKeyBlankAtTwo", u"- name"_s, u""_s, true},
        MatchCase {"emptyKeyBlankAtThree", u"-x y"_s, u""_s, true},
        MatchCase {"emptyKeyBlankAtFour", u"-xy z"_s, u""_s, false},
        MatchCase {"emptyKeyNoBlank", u"-name"_s, u""_s, false},
        MatchCase {"emptyKeyLoneHyphen", u"-"_s, u""_s, true},
        MatchCase {"keyWithBlank", u"- my name"_s, u"my name"_s, true},
        MatchCase {"keyWithBlankThenRest", u"- My Name is"_s, u"my NAME"_s, true},
        MatchCase {"keyWithBlankTooLong", u"- my name"_s, u"my name is"_s, false},
        MatchCase {"keyWithBlankNotTwoBlanks", u"- my  name"_s, u"my name"_s, false},
        MatchCase {"keyEndingInBlank", u"- my  name"_s, u"my "_s, true},
        MatchCase {"keyOfBlanks", u"-   x"_s, u"  "_s, true},
        MatchCase {"keyStartingWithBlank", u"- name"_s, u" name"_s, true},
        MatchCase {"keyStartingWithHyphen", u"-name"_s, u"-name"_s, true},
        MatchCase {"hyphenKeyAtThree", u"- -x"_s, u"-x"_s, true},
        MatchCase {"loneHyphenKey", u"- x"_s, u"-"_s, true},
        MatchCase {"latin1Capitals", u"- \u00c4RGER"_s, u"\u00e4rger"_s, true},
        MatchCase {"multiplicationSignIsNoCapital", u"- \u00d7"_s, u"\u00f7"_s, false},
        MatchCase {"kelvinSignLowersToK", u"- k"_s, u"\u212a"_s, true},
        MatchCase {"capitalYDiaeresisLowersToLatin1", u"- \u00ff"_s, u"\u0178"_s, true},
        MatchCase {"sharpSIsNotSs", u"- \u00df"_s, u"SS"_s, false},
        MatchCase {"capitalSharpSLowersToLatin1", u"- \u00df"_s, u"\u1e9e"_s, true},
        MatchCase {"angstromSignLowersToLatin1", u"- \u00e5"_s, u"\u212b"_s, true},
        MatchCase {"capitalIWithDotLowersToI", u"- istanbul"_s, u"\u0130STANBUL"_s, true},
        MatchCase {"capitalIWithDotIsNoPlainCapitalI", u"- \u0131"_s, u"\u0130"_s, false},
        MatchCase {"dotlessIStaysDotless", u"- i"_s, u"\u0131"_s, false},
        MatchCase {"blankFirstIsNoKeyLine", u" - name"_s, u"name"_s, false},
        MatchCase {"valueIsNoKeyLine", u"name"_s, u"name"_s, false},
        MatchCase {"emptyLineIsNoKeyLine", u""_s, u""_s, false}),
    [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

// A key must be compared as characters and not cut down to bytes: U+20AC and U+00AC share the low
// byte 0xAC, so cutting would let the first find the second's field.
TEST(TPluginReader, NeverMatchesAKeyOutsideLatin1)
{
    // The euro sign is written as its low byte 0xAC; read back, that byte is the character U+00AC.
    EXPECT_FALSE(TPluginReader::keyLineMatches(u"- \u20ac"_s, u"\u00ac"_s));
    const auto reader = readerOf("- \xac\nvalue\n"_ba);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetField(u"\u20ac"_s, 0, fallback), fallback);
    EXPECT_EQ(reader->GetField(u"\u00ac"_s, 0, fallback), u"value"_s);
}

// Lines that are not read from a file may hold any character; the rule lower-cases them alike.
TEST(TPluginReader, KeyLineMatchesLowersEveryCharacterOfTheLine)
{
    // U+0130 lowers to a plain "i" in the line as well as in the key, so both sides meet at "id".
    // U+0131 is already a small letter and stays different.
    EXPECT_TRUE(TPluginReader::keyLineMatches(u"- \u0130d"_s, u"id"_s));
    EXPECT_TRUE(TPluginReader::keyLineMatches(u"- \u0130d"_s, u"\u0130D"_s));
    EXPECT_TRUE(TPluginReader::keyLineMatches(u"- \u03a9mega"_s, u"\u03c9MEGA"_s));
    EXPECT_FALSE(TPluginReader::keyLineMatches(u"- \u0130d"_s, u"\u0131d"_s));
}

// One lookup and its expected answer. Scope 0 is the header before the first ">", and scope n is
// the part from the nth ">" up to the next one.
struct FieldCase
{
    const char* name;
    QStringList lines;
    QString key;
    int scope;
    QString expected;
    friend void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }
};

class GetField : public testing::TestWithParam<FieldCase>
{
};

TEST_P(GetField, FollowsTheScopeWalk)
{
    const FieldCase& c = GetParam();
    const auto reader = readerOfLines(c.lines);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetField(c.key, c.scope, fallback), c.expected);
}

// Must stay equal to worked_example.ini, which ReadsTheWorkedExampleFile compares line by line.
// The markers ">" are at indexes 2 and 10, so scope 1 covers indexes 3 to 9, including "- late",
// which comes after the "<" at index 7.
const QStringList worked = {u"- name"_s, u"Alpha"_s, u">"_s, u"- plugintyp"_s, u"Park"_s, u"- Name Extra"_s,
    u"Beta"_s, u"<"_s, u"- late"_s, u"Gamma"_s, u">"_s, u"- plugintyp"_s, u"Haus"_s, u"<"_s};
// The ">" at index 3 comes while the first block is still open. Fields before this fault can be
// found, those after it cannot.
const QStringList faulty = {u">"_s, u"- a"_s, u"1"_s, u">"_s, u"- a"_s, u"2"_s};

// A "<" in its place does not end a scope; the next ">", the end of the text or a fault does. The
// value is whatever line follows the key line, and that line is itself searched as a key line: in
// "- a", "- b", "2" the key a gives "- b" and b gives "2". A key line with nothing after it gives
// the default. A ">" inside an open block or a "<" outside one is a fault that stops the walk, yet
// in keyJustBeforeFault the faulty ">" still serves as the value.
INSTANTIATE_TEST_SUITE_P(TPluginReader, GetField,
    testing::Values(FieldCase {"workedHeader", worked, u"NAME"_s, 0, u"Alpha"_s},
        FieldCase {"workedRestOfKeyLineIgnored", worked, u"name"_s, 1, u"Beta"_s},
        FieldCase {"workedSecondWordStopsAtNextBlock", worked, u"extra"_s, 1, fallback},
        FieldCase {"workedAfterClosingMarker", worked, u"late"_s, 1, u"Gamma"_s},
        FieldCase {"workedSecondBlock", worked, u"plugintyp"_s, 2, u"Haus"_s},
        FieldCase {"workedNoThirdBlock", worked, u"plugintyp"_s, 3, fallback},
        FieldCase {"workedHeaderHasNoType", worked, u"plugintyp"_s, 0, fallback},
        FieldCase {"negativeScope", worked, u"name"_s, -1, fallback},
        FieldCase {"keyLineIsLastLine", {u"- a"_s}, u"a"_s, 0, fallback},
        FieldCase {"keyLineIsLastLineOfBlock", {u">"_s, u"- a"_s}, u"a"_s, 1, fallback},
        FieldCase {"valueIsAMarker", {u"- a"_s, u">"_s, u"- a"_s, u"1"_s}, u"a"_s, 0, u">"_s},
        FieldCase {"valueIsAKeyLine", {u"- a"_s, u"- b"_s, u"2"_s}, u"a"_s, 0, u"- b"_s},
        FieldCase {"valueLineSearchedAsKeyLine", {u"- a"_s, u"- b"_s, u"2"_s}, u"b"_s, 0, u"2"_s},
        FieldCase {"emptyValue", {u"- a"_s, u""_s, u"x"_s}, u"a"_s, 0, u""_s},
        FieldCase {"valueNotTrimmed", {u"- a"_s, u"  Wert  "_s}, u"a"_s, 0, u"  Wert  "_s},
        FieldCase {"firstKeyWins", {u"- a"_s, u"1"_s, u"- A"_s, u"2"_s}, u"a"_s, 0, u"1"_s},
        FieldCase {"laterWordOfEarlierLine", {u"- b"_s, u"1"_s, u"-a b"_s, u"2"_s}, u"a"_s, 0, u"2"_s},
        FieldCase {"blankFirstIsNoKeyLine", {u" - a"_s, u"1"_s}, u"a"_s, 0, fallback},
        FieldCase {"headerBeforeFirstMarker", {u"x"_s, u"- a"_s, u"1"_s, u">"_s}, u"a"_s, 0, u"1"_s},
        FieldCase {"headerKeyNotInBlock", {u"- a"_s, u"1"_s, u">"_s, u"- b"_s, u"2"_s}, u"a"_s, 1, fallback},
        FieldCase {"blockKeyNotInHeader", {u"- a"_s, u"1"_s, u">"_s, u"- b"_s, u"2"_s}, u"b"_s, 0, fallback},
        FieldCase {"markerWithBlankIsNoMarker", {u"> "_s, u"- a"_s, u"1"_s}, u"a"_s, 0, u"1"_s},
        FieldCase {"faultAfterKey", faulty, u"a"_s, 1, u"1"_s},
        FieldCase {"faultBeforeScope", faulty, u"a"_s, 2, fallback},
        FieldCase {"faultAfterHeader", {u"- h"_s, u"0"_s, u">"_s, u">"_s}, u"h"_s, 0, u"0"_s},
        FieldCase {"faultBeforeKey", {u">"_s, u">"_s, u"- a"_s, u"1"_s}, u"a"_s, 1, fallback},
        FieldCase {"closingMarkerOutside", {u"<"_s, u"- a"_s, u"1"_s}, u"a"_s, 0, fallback},
        FieldCase {"keyJustBeforeFault", {u">"_s, u"- a"_s, u">"_s}, u"a"_s, 1, u">"_s},
        FieldCase {
            "closedTwice", {u">"_s, u"<"_s, u"- a"_s, u"1"_s, u"<"_s, u"- b"_s, u"2"_s}, u"b"_s, 1, fallback},
        FieldCase {"unclosedBlock", {u">"_s, u"- a"_s, u"1"_s}, u"a"_s, 1, u"1"_s},
        FieldCase {"emptyKey", {u"-xy"_s, u"1"_s, u"- y"_s, u"2"_s}, u""_s, 0, u"2"_s}),
    [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

struct ScopeCase
{
    const char* name;
    QByteArray bytes;
    int count;
    friend void PrintTo(const ScopeCase& c, std::ostream* out) { *out << c.name; }
};

class CountScopes : public testing::TestWithParam<ScopeCase>
{
};

TEST_P(CountScopes, CountsBlocksOrFindsMarkersOutOfOrder)
{
    const auto reader = readerOf(GetParam().bytes);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->CountScopes(), GetParam().count);
}

// Each ">" counts, closed or not, if it stands alone on its line; "> " and ">x" are ordinary
// lines. One marker out of order turns the whole count into -1, even after two good blocks,
// whereas GetField still answers from the part before the fault.
INSTANTIATE_TEST_SUITE_P(TPluginReader, CountScopes,
    testing::Values(ScopeCase {"empty", ""_ba, 0}, ScopeCase {"headerOnly", "- a\n1\n"_ba, 0},
        ScopeCase {"loneOpening", ">"_ba, 1}, ScopeCase {"loneClosing", "<"_ba, -1},
        ScopeCase {"twoBlocks", ">\n<\n>\n<\n"_ba, 2}, ScopeCase {"unclosedLast", ">\n<\n>\n"_ba, 2},
        ScopeCase {"openedTwice", ">\n- a\n1\n>\n"_ba, -1}, ScopeCase {"closedTwice", ">\n<\n<\n"_ba, -1},
        ScopeCase {"markersWithBlanks", "> \n <\n>x\n"_ba, 0}, ScopeCase {"crlfMarkers", ">\r\n<\r\n"_ba, 1},
        ScopeCase {"faultAfterBlocks", ">\n<\n>\n<\n<\n>\n"_ba, -1}),
    [](const testing::TestParamInfo<ScopeCase>& info) { return info.param.name; });

TEST(TPluginReader, ReadsTheWorkedExampleFile)
{
    const auto reader = TPluginReader::read(QStringLiteral(MODBENCH_TEST_DATA "/worked_example.ini"));
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->lineCount(), worked.size());
    for (int i = 0; i < reader->lineCount(); ++i)
        EXPECT_EQ(reader->line(i), worked[i]) << "line " << i;
    EXPECT_EQ(reader->CountScopes(), 2);
    EXPECT_EQ(reader->GetField(u"NAME"_s, 0, u"d"_s), u"Alpha"_s);
    EXPECT_EQ(reader->GetField(u"name"_s, 1, u"d"_s), u"Beta"_s);
    EXPECT_EQ(reader->GetField(u"extra"_s, 1, u"d"_s), u"d"_s);
    EXPECT_EQ(reader->GetField(u"late"_s, 1, u"d"_s), u"Gamma"_s);
    EXPECT_EQ(reader->GetField(u"plugintyp"_s, 2, u""_s), u"Haus"_s);
    EXPECT_EQ(reader->GetField(u"plugintyp"_s, 3, u""_s), u""_s);
    EXPECT_EQ(reader->GetField(u"plugintyp"_s, 0, u""_s), u""_s);
}

// A carriage return left in place would make ">\r" an ordinary line and "2\r" the value, so the
// count and the field both show that it was dropped. The last terminator opens no further line,
// hence six lines.
TEST(TPluginReader, ReadsLfAndCrLfFilesAlike)
{
    const auto lf = readerOf("- a\n1\n>\n- b\n2\n<\n"_ba);
    const auto crlf = readerOf("- a\r\n1\r\n>\r\n- b\r\n2\r\n<\r\n"_ba);
    ASSERT_TRUE(lf && crlf);
    EXPECT_EQ(crlf->lineCount(), 6);
    EXPECT_EQ(crlf->CountScopes(), lf->CountScopes());
    EXPECT_EQ(crlf->GetField(u"b"_s, 1, fallback), u"2"_s);
    EXPECT_EQ(lf->GetField(u"b"_s, 1, fallback), u"2"_s);
}

TEST(TPluginReader, StartsWithoutLines)
{
    const TPluginReader reader;
    EXPECT_EQ(reader.lineCount(), 0);
    EXPECT_EQ(reader.CountScopes(), 0);
    EXPECT_EQ(reader.GetField(u""_s, 0, fallback), fallback);
}

TEST(TPluginReader, AnswersEveryLookupOfAnEmptyFileWithTheDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"empty.ini"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This leaves a file of zero bytes, which can be read and must give a reader, unlike the
    // missing file in the next test.
    file.close();
    const auto reader = TPluginReader::read(path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->lineCount(), 0);
    EXPECT_EQ(reader->CountScopes(), 0);
    EXPECT_EQ(reader->GetField(u""_s, 0, fallback), fallback);
    EXPECT_EQ(reader->GetField(u"name"_s, 0, fallback), fallback);
}

TEST(TPluginReader, GivesNullForPathsThatCannotBeRead)
{
    QTemporaryDir dir;
    EXPECT_FALSE(TPluginReader::read(dir.filePath(u"missing.ini"_s)));
    EXPECT_FALSE(TPluginReader::read(dir.path()));
    EXPECT_FALSE(TPluginReader::read(QString()));
    EXPECT_FALSE(TPluginReader::read(static_cast<QIODevice*>(nullptr)));
}

TEST(TPluginReader, ReadsBinaryDataByTheRules)
{
    QByteArray bytes;
    for (int i = 0; i < 1 << 16; ++i)
        bytes += char((i * 7919 + (i >> 5)) & 0xFF);
    // The length is given because the text holds NULs, at which a conversion without it would
    // stop. The first NUL ends whatever line the pattern left open, so "- k" and "v" are sure to
    // be the last two lines.
    bytes += QByteArray("\0- k\0v\0", 7);
    const auto reader = readerOf(bytes);
    ASSERT_TRUE(reader);
    EXPECT_GT(reader->lineCount(), 256);
    EXPECT_EQ(reader->line(reader->lineCount() - 1), u"v"_s);
    EXPECT_EQ(reader->line(reader->lineCount() - 2), u"- k"_s);
    EXPECT_GE(reader->CountScopes(), -1);
}

// Lines without a blank after the hyphen bring three new words each ("-k7", "k7", "7"), more than the
// index expects of a scope; every word still finds its line.
TEST(TPluginReader, FindsEveryWordOfManyLinesWithThreeWords)
{
    constexpr int keys = 300;
    QStringList lines = {u">"_s};
    for (int i = 0; i < keys; ++i)
        lines << u"-k%1"_s.arg(i) << u"v%1"_s.arg(i);
    const auto reader = readerOfLines(lines);
    ASSERT_TRUE(reader);
    for (int i = 0; i < keys; ++i) {
        const QString value = u"v%1"_s.arg(i);
        // A key may start at index 0, 1 or 2, so "-K7", "k7" and "7" all lead from the line "-k7"
        // to v7.
        EXPECT_EQ(reader->GetField(u"-K%1"_s.arg(i), 1, fallback), value);
        EXPECT_EQ(reader->GetField(u"k%1"_s.arg(i), 1, fallback), value);
        EXPECT_EQ(reader->GetField(QString::number(i), 1, fallback), value);
    }
    EXPECT_EQ(reader->GetField(u"k%1"_s.arg(keys), 1, fallback), fallback);
}

// Lookups that go back and forth between a header of more key lines than a scope whose index is made anew
// for each lookup, and blocks: each finds what the scope holds, first line first. The header's index is
// made while the file is read, which asks between its pieces and stops where the step says.
TEST(TPluginReader, FindsKeysOfAScopeOfManyKeyLinesBetweenLookupsOfOtherScopes)
{
    constexpr int keys = KeyWordIndex::largeScope + 5000;
    QByteArray bytes;
    for (int i = 0; i < keys; ++i)
        bytes += "- k" + QByteArray::number(i) + "\nv" + QByteArray::number(i) + "\n";
    // Repeats a key at the end of the header; k7 must still give v7, the value of its first key
    // line.
    bytes += "- k7\nsecond\n";
    for (int block = 1; block <= 3; ++block)
        bytes += ">\n- k7\nBlock " + QByteArray::number(block) + "\n<\n";
    const auto reader = readerOf(bytes);
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->CountScopes(), 3);
    // Each header lookup is followed by lookups in the blocks, so an index made for one scope must
    // not answer for another. The blocks hold only k7, so of these numbers only 7 may find
    // something in block 2.
    for (const int i : {7, keys - 1, 0, keys / 2}) {
        EXPECT_EQ(reader->GetField(u"K%1"_s.arg(i), 0, fallback), u"v%1"_s.arg(i));
        for (int block = 1; block <= 3; ++block)
            EXPECT_EQ(reader->GetField(u"k7"_s, block, fallback), u"Block %1"_s.arg(block));
        EXPECT_EQ(reader->GetField(u"k%1"_s.arg(i), 2, fallback), i == 7 ? u"Block 2"_s : fallback);
    }
    EXPECT_EQ(reader->GetField(u"k%1"_s.arg(keys), 0, fallback), fallback);

    std::vector<int> shares;
    QBuffer buffer;
    buffer.setData(bytes);
    ASSERT_TRUE(TPluginReader::read(&buffer, [&](int permille) {
        shares.push_back(permille);
        return true;
    }));
    ASSERT_FALSE(shares.empty());
    // The run above let every step pass and recorded the calls. Now each run answers false on call
    // number stop, for example true, true, false for 3, and must give null wherever that falls.
    for (size_t stop = 1; stop <= shares.size(); ++stop) {
        SCOPED_TRACE(stop);
        size_t asked = 0;
        QBuffer stopped;
        stopped.setData(bytes);
        EXPECT_FALSE(TPluginReader::read(&stopped, [&](int) { return ++asked < stop; }));
    }
}

// A key line of millions of blanks: keys made of blanks are found by their exact length.
TEST(TPluginReader, FindsKeysOnAKeyLineOfMillionsOfBlanks)
{
    constexpr int blanks = 3 << 20;
    const QByteArray line = "-" + QByteArray(blanks, ' ') + "x";
    const auto reader = readerOf(line + "\r\nvalue\r\n");
    ASSERT_TRUE(reader);
    const QString allBlanks(blanks, u' ');
    // The blanks begin at index 1. A key with all of them starts there, one with a blank fewer
    // starts at index 2, and one with two fewer would have to start at index 3, which is too late.
    EXPECT_EQ(reader->GetField(allBlanks + u"x"_s, 0, fallback), u"value"_s);
    EXPECT_EQ(reader->GetField(allBlanks.mid(1) + u"x"_s, 0, fallback), u"value"_s);
    EXPECT_EQ(reader->GetField(allBlanks.mid(2) + u"x"_s, 0, fallback), fallback);
    EXPECT_EQ(reader->GetField(allBlanks + u" x"_s, 0, fallback), fallback);
    // Two blanks match at index 1 because a third follows them; the empty key matches because
    // index 1 is itself a blank.
    EXPECT_EQ(reader->GetField(u"  "_s, 0, fallback), u"value"_s);
    EXPECT_EQ(reader->GetField(u""_s, 0, fallback), u"value"_s);
    EXPECT_EQ(reader->GetField(u"x"_s, 0, fallback), fallback);
}

// A file large enough that reading, splitting and indexing each ask between pieces: a value of 5 MB and
// more lines than one piece of the index holds. The steps report a growing share; a read that is not
// stopped finds what a plain read finds, and one stopped at any step gives nothing.
TEST(TPluginReader, ReadsALargeFileInPiecesAndStopsWhereTheStepSays)
{
    constexpr int blocks = 12000;
    QByteArray bytes = "- title\r\n" + QByteArray(5 << 20, 'v') + "\r\n";
    for (int i = 1; i <= blocks; ++i)
        bytes += ">\r\n- plugintyp\r\nPark\r\n- name\r\nBlock " + QByteArray::number(i) + "\r\n<\r\n";
    const auto readWith = [&](const gui::files::ShareStep& step) {
        QBuffer buffer;
        buffer.setData(bytes);
        return TPluginReader::read(&buffer, step);
    };

    std::vector<int> shares;
    const auto stepped = readWith([&](int permille) {
        shares.push_back(permille);
        return true;
    });
    ASSERT_TRUE(stepped);
    ASSERT_GE(shares.size(), 4u) << "reading, splitting and indexing each ask";
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    // Together with the sorted order, this keeps every reported share between 1 and 999 permille.
    EXPECT_GT(shares.front(), 0);
    EXPECT_LT(shares.back(), 1000);

    const auto plain = readerOf(bytes);
    ASSERT_TRUE(plain);
    EXPECT_EQ(stepped->lineCount(), plain->lineCount());
    EXPECT_EQ(stepped->CountScopes(), blocks);
    EXPECT_EQ(stepped->GetField(u"title"_s, 0, fallback), QString(5 << 20, u'v'));
    for (const int block : {1, blocks / 2, blocks})
        EXPECT_EQ(stepped->GetField(u"name"_s, block, fallback), u"Block %1"_s.arg(block));

    // The last step is included: even with the work nearly done, a stop must give null and not a
    // partly made reader.
    for (size_t stop = 1; stop <= shares.size(); ++stop) {
        SCOPED_TRACE(stop);
        size_t asked = 0;
        EXPECT_FALSE(readWith([&](int) { return ++asked < stop; }));
        EXPECT_EQ(asked, stop) << "nothing asks once a step has said stop";
    }
}

} // namespace
