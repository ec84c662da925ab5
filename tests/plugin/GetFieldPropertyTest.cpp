/*
 * Compares TPluginReader with a simple reference on random input. FileMaker produces lines, keys
 * and file bytes from a seed, walkGetField() gives the expected answer, and the two tests compare
 * GetField(), CountScopes() and keyLineMatches() with it. The number of the file is its seed, so a
 * failure can be repeated from its message. Each draw moves the shared generator on, so an added
 * or reordered draw changes everything generated after it.
 */
#include <random>

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "plugin/TPluginReader.h"
#include "tests/support/PlainWalk.h"

using namespace Qt::Literals::StringLiterals;

// The reader answers lookups from an index; here every answer is checked against the plain walk over the
// lines, written out as the rules state it, on many generated files.
namespace {

// Lowers character by character, so the length stays the same. QString::toLower() may lengthen a
// text, for example one with İ, and would shift the positions compared below.
QString lowered(const QString& text)
{
    QString result;
    for (const QChar c : text)
        result += c.toLower();
    return result;
}

// Scope 0 is the header and each ">" starts the next scope, which lasts until the following ">",
// even past its "<". A scope of -1 gives the default at once. A marker out of order ends the walk
// with the default, but only if it is reached before the value.
QString walkGetField(const QStringList& lines, const QString& key, int scope, const QString& defaultValue)
{
    const QString wanted = lowered(key) + u' ';
    int counter = 0;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (counter == scope) {
            // A key on the last line has no value line and is passed over. Otherwise the next line
            // is the value, even if it looks like a key or a marker.
            if (line.startsWith(u'-') && i + 1 < lines.size()) {
                // The blank added to both sides makes the key end at a blank or at the end of the
                // line. For the key "name", "- name" gives index 2, so position 3, and matches; "-
                // name" gives position 4 and does not; without a hit the position is 0.
                const qsizetype position = (lowered(line) + u' ').indexOf(wanted) + 1;
                if (position >= 1 && position <= 3)
                    return lines[i + 1];
            }
        } else if (counter > scope) {
            return defaultValue;
        }
        if (line == u">") {
            if (inside)
                return defaultValue;
            inside = true;
            ++counter;
        } else if (line == u"<") {
            if (!inside)
                return defaultValue;
            inside = false;
        }
    }
    return defaultValue;
}

const QStringList words = {u"name"_s, u"Name"_s, u"NAME"_s, u"plugintyp"_s, u"a"_s, u"b"_s, u"my"_s,
    u"my name"_s, u"x y z"_s, u"-"_s, u"-a"_s, u""_s, u" "_s, u"\u00e4"_s, u"\u00c4rger"_s, u"k"_s,
    u"\u00ff"_s, u"ss"_s, u"\u00df"_s, u"name extra"_s};
// Keys at the edges of the rule: the Kelvin sign lowers to a plain k and can match, the euro sign
// cannot occur in a one-byte file, and "- name" includes the dash itself.
const QStringList extraKeys = {u"\u212a"_s, u"\u20ac"_s, u"\u0178"_s, u"  "_s, u"my  name"_s, u" name"_s,
    u"- name"_s, u"-a b"_s, u"MY NAME"_s, u"x y"_s};

class FileMaker
{
public:
    explicit FileMaker(unsigned seed)
        : random(seed)
    { }

    // Gives 0 to count - 1, so count must be at least 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    QString word() { return words[pick(int(words.size()))]; }

    QString keyLine()
    {
        static const QStringList starts = {u"-"_s, u"- "_s, u"- "_s, u"- "_s, u"-  "_s, u"--"_s, u"-:"_s};
        QString line = starts[pick(int(starts.size()))] + word();
        if (pick(4) == 0)
            line += u' ' + word();
        if (pick(8) == 0)
            line += u' ';
        return line;
    }

    QString line()
    {
        // Of twelve draws two open a block, one closes one, one only resembles a marker, four are
        // key lines and four are values.
        switch (pick(12)) {
        case 0:
        case 1:
            return u">"_s;
        case 2:
            return u"<"_s;
        case 3: {
            static const QStringList nearMarkers = {u"> "_s, u" <"_s, u">x"_s, u"<<"_s, u" - name"_s, u""_s};
            return nearMarkers[pick(int(nearMarkers.size()))];
        }
        case 4:
        case 5:
        case 6:
        case 7:
            return keyLine();
        default:
            return u"v"_s + QString::number(pick(1000));
        }
    }

    // Blocks are mostly in order, so that lookups reach past the header.
    QStringList lines(int count)
    {
        QStringList result;
        bool inside = false;
        for (int i = 0; i < count; ++i) {
            QString next = line();
            // Three of four markers are replaced by the one that fits the current state; the rest
            // stay as drawn and may break the order.
            if (pick(4) != 0 && (next == u">" || next == u"<"))
                next = inside ? u"<"_s : u">"_s;
            if (next == u">" || next == u"<")
                inside = next == u">";
            result << next;
        }
        return result;
    }

    QString key()
    {
        QString key = pick(5) == 0 ? extraKeys[pick(int(extraKeys.size()))] : word();
        if (pick(3) == 0) {
            for (QChar& c : key)
                c = pick(2) ? c.toUpper() : c.toLower();
        }
        return key;
    }

    QByteArray bytes(const QStringList& lines)
    {
        const QByteArray terminator = pick(2) ? "\r\n"_ba : "\n"_ba;
        // All generated characters fit into Latin-1 and no line contains a line break, so the file
        // holds exactly these lines.
        QByteArray result = lines.join(u'\n').toLatin1().replace("\n", terminator);
        // An empty last line exists only by its terminator.
        if (!lines.isEmpty() && (lines.last().isEmpty() || pick(2)))
            result += terminator;
        return result;
    }

private:
    std::mt19937 random;
};

TEST(GetFieldProperty, AnswersLikeThePlainWalkOnGeneratedFiles)
{
    constexpr int files = 3000;
    constexpr int lookupsPerFile = 60;
    // No generated line can equal this text, so a default is never mistaken for a value.
    const QString fallback = u"\u0000default"_s;
    for (int file = 0; file < files; ++file) {
        FileMaker maker {unsigned(file)};
        const QStringList lines = maker.lines(maker.pick(file % 10 == 0 ? 400 : 40));
        QBuffer buffer;
        buffer.setData(maker.bytes(lines));
        const auto reader = TPluginReader::read(&buffer);
        ASSERT_TRUE(reader);
        ASSERT_EQ(reader->lineCount(), lines.size()) << "file " << file;
        const int scopes = walkCountScopes(lines);
        ASSERT_EQ(reader->CountScopes(), scopes) << "file " << file;
        for (int lookup = 0; lookup < lookupsPerFile; ++lookup) {
            const QString key = maker.key();
            // Reaches from -1 to beyond the last block: with 5 scopes from -1 to 6, with 3 or
            // fewer from -1 to 4.
            const int scope = maker.pick(std::max(scopes, 3) + 3) - 1;
            ASSERT_EQ(reader->GetField(key, scope, fallback), walkGetField(lines, key, scope, fallback))
                << "file " << file << ", key " << testing::PrintToString(key) << ", scope " << scope << "\n"
                << testing::PrintToString(lines.join(u'|'));
        }
    }
}

TEST(GetFieldProperty, KeyLineMatchesAgreesWithTheWalkOnGeneratedLines)
{
    FileMaker maker(12345);
    for (int i = 0; i < 20000; ++i) {
        const QString line = maker.pick(8) ? maker.keyLine() : maker.line();
        const QString key = maker.key();
        // A file of two lines: the key matches exactly when the walk returns the second one.
        const bool found = walkGetField({line, u"v"_s}, key, 0, QString()) == u"v";
        ASSERT_EQ(TPluginReader::keyLineMatches(line, key), found)
            << testing::PrintToString(line) << " " << testing::PrintToString(key);
    }
}

} // namespace
