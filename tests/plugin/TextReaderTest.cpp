/*
 * Checks how bytes from a buffer, a slow device or a file are split into lines, and when reading
 * is refused. LF and NUL end a line, CR is dropped, and each other byte becomes the character with
 * the same code. One table of line cases runs through both a buffer and a device of unknown size
 * and must give the same lines. Further tests cover indexes out of range, the reason reported for
 * an unreadable path, and the decision whether content is binary.
 */
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "gui/files/TextReader.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList linesOf(const gui::files::TextReader& reader)
{
    QStringList lines;
    for (int i = 0; i < reader.lineCount(); ++i)
        lines << reader.line(i);
    return lines;
}

std::unique_ptr<gui::files::TextReader> readBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return gui::files::TextReader::Read(&buffer);
}

// A device that hands out its bytes a few at a time and cannot tell its size, like a pipe.
class TrickleDevice : public QIODevice
{
public:
    explicit TrickleDevice(QByteArray bytes)
        : bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }
    // A sequential device has no known size and cannot seek, so Read has to go on until nothing
    // more comes.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // A call gives at most 7 bytes, so with enough room 16 bytes come as 7, 7 and 2. After
        // that count is 0, which tells the caller that nothing is left.
        const qint64 count = std::min<qint64>({maxSize, 7, bytes.size() - position});
        std::copy_n(bytes.constData() + position, count, data);
        position += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes;
    qint64 position = 0;
};

struct LineCase
{
    const char* name;
    QByteArray bytes;
    QStringList lines;
    friend void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }
};

class LineEndings : public testing::TestWithParam<LineCase>
{
};

TEST_P(LineEndings, SplitsByTheLineRule)
{
    const LineCase& c = GetParam();
    const auto reader = readBytes(c.bytes);
    ASSERT_TRUE(reader);
    EXPECT_EQ(linesOf(*reader), c.lines);
}

TEST_P(LineEndings, SplitsTheSameWhenTheDeviceTrickles)
{
    const LineCase& c = GetParam();
    TrickleDevice device(c.bytes);
    const auto reader = gui::files::TextReader::Read(&device);
    ASSERT_TRUE(reader);
    EXPECT_EQ(linesOf(*reader), c.lines);
}

// A terminator ends a line without opening the next, so "a\nb" and "a\nb\n" both give two lines.
// Any byte after the last terminator does open one, even a CR that is then dropped: "a\n\r" gives
// "a" and an empty line. NUL and LF each count on their own, so "a\0\nb" has an empty line in the
// middle.
INSTANTIATE_TEST_SUITE_P(TextReader, LineEndings,
    testing::Values(LineCase {"empty", ""_ba, {}}, LineCase {"crlf", "a\r\nb\r\n"_ba, {u"a"_s, u"b"_s}},
        LineCase {"lfWithoutLast", "a\nb"_ba, {u"a"_s, u"b"_s}},
        LineCase {"lf", "a\nb\n"_ba, {u"a"_s, u"b"_s}},
        LineCase {"emptyLineAtEnd", "a\n\n"_ba, {u"a"_s, u""_s}},
        LineCase {"loneCrIsDropped", "a\rb\r\n"_ba, {u"ab"_s}},
        LineCase {"crBeforeCrlf", "a\r\r\n"_ba, {u"a"_s}}, LineCase {"onlyLf", "\n"_ba, {u""_s}},
        LineCase {"onlyCrGivesOneEmptyLine", "\r"_ba, {u""_s}},
        LineCase {"crAfterLastTerminator", "a\n\r"_ba, {u"a"_s, u""_s}},
        LineCase {"emptyCrlfLines", "\r\n\r\n"_ba, {u""_s, u""_s}},
        LineCase {"nulEndsLine", QByteArray("a\0b", 3), {u"a"_s, u"b"_s}},
        LineCase {"nulAtEnd", QByteArray("a\0", 2), {u"a"_s}},
        LineCase {"twoNuls", QByteArray("\0\0", 2), {u""_s, u""_s}},
        LineCase {"nulThenLf", QByteArray("a\0\nb", 4), {u"a"_s, u""_s, u"b"_s}},
        LineCase {
            "latin1", "\xe4\r\n\xc3\xa4"_ba, {QString(QChar(0xE4)), QString(QChar(0xC3)) + QChar(0xA4)}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(TextReader, MapsEveryByteToTheCharacterWithItsCode)
{
    QByteArray bytes;
    QString expected;
    for (int b = 1; b < 256; ++b) {
        // These two, and NUL by starting at 1, are left out because they would end the line or
        // vanish. The other 253 bytes must stay together on one line.
        if (b == '\n' || b == '\r')
            continue;
        bytes += char(b);
        expected += QChar(b);
    }
    const auto reader = readBytes(bytes);
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->lineCount(), 1);
    EXPECT_EQ(reader->line(0), expected);
}

TEST(TextReader, KeepsLinesOfSeveralMegabytes)
{
    const QByteArray longLine(5 << 20, 'x');
    const auto reader = readBytes("a\r\n" + longLine + "\r\nb");
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->lineCount(), 3);
    EXPECT_EQ(reader->lineBytes(1), QByteArrayView(longLine));
    EXPECT_EQ(reader->line(2), u"b"_s);
}

TEST(TextReader, GivesNothingOutsideItsLines)
{
    const auto reader = readBytes("a\nb\n"_ba);
    ASSERT_TRUE(reader);
    // An index outside 0 and 1 gives the same empty result as an empty line, so a caller needs
    // lineCount to tell them apart.
    EXPECT_TRUE(reader->line(-1).isEmpty());
    EXPECT_TRUE(reader->line(2).isEmpty());
    EXPECT_TRUE(reader->lineBytes(2).isEmpty());
}

TEST(TextReader, ReadsAFileFromItsPath)
{
    const auto reader
        = gui::files::TextReader::ReadFile(QStringLiteral(MODBENCH_TEST_DATA "/worked_example.ini"));
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->lineCount(), 14);
    EXPECT_EQ(reader->line(0), u"- name"_s);
    EXPECT_EQ(reader->line(13), u"<"_s);
}

TEST(TextReader, OpensAClosedDeviceAndRefusesAWriteOnlyOne)
{
    QByteArray bytes = "a\nb"_ba;
    QBuffer closed(&bytes);
    const auto reader = gui::files::TextReader::Read(&closed);
    ASSERT_TRUE(reader);
    EXPECT_EQ(linesOf(*reader), QStringList({u"a"_s, u"b"_s}));

    QBuffer writeOnly(&bytes);
    // The device is already open, but not for reading; Read must refuse it and not return a reader
    // without lines.
    writeOnly.open(QIODevice::WriteOnly);
    EXPECT_FALSE(gui::files::TextReader::Read(&writeOnly));
    EXPECT_FALSE(gui::files::TextReader::Read(nullptr));
}

TEST(TextReader, GivesNullForPathsThatCannotBeReadAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An ordinary open for reading waits until a pipe has a writer, and none ever comes here, so
    // ReadFile must refuse it without waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(u"pipe.ini"_s)).constData(), 0600), 0);
    // An empty path and a missing folder both count as a missing file. Reading /dev/zero would
    // never end, so it must be refused by its kind. A name of 300 characters exceeds the 255 bytes
    // that common file systems allow.
    const std::pair<QString, gui::files::FileError::Reason> cases[] = {
        {dir.filePath(u"missing.ini"_s), gui::files::FileError::MissingFile},
        {dir.filePath(u"missing/a.ini"_s), gui::files::FileError::MissingFile},
        {QString(), gui::files::FileError::MissingFile},
        {dir.path(), gui::files::FileError::NotRegularFile},
        {dir.filePath(u"pipe.ini"_s), gui::files::FileError::NotRegularFile},
        {u"/dev/zero"_s, gui::files::FileError::NotRegularFile},
        {dir.filePath(QString(300, u'n')), gui::files::FileError::NameTooLong},
    };
    for (const auto& [path, reason] : cases) {
        gui::files::FileError error;
        EXPECT_FALSE(gui::files::TextReader::ReadFile(path, {}, &error));
        EXPECT_EQ(error.reason(), reason) << path.toStdString();
    }
}

TEST(TextReader, GivesNullForAFileWithoutReadPermission)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permissions";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"locked.ini"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("- a\n1\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::WriteOwner));
    EXPECT_FALSE(gui::files::TextReader::ReadFile(path));
}

} // namespace

// Whether a file is taken for something other than text, as read: NUL bytes anywhere, or a start full of
// control characters. Letters of 8-bit code pages and UTF-8 are text.
TEST(TextReader, TellsBinaryFilesFromText)
{
    const QByteArray plugin = "- title\r\nT\r\n>\r\n- plugintyp\r\nPark\r\n<\r\n"_ba;
    // The literal is split because a hex escape takes in every hex digit that follows, and "E" is
    // one.
    QByteArray executable = "\x7f"
                            "ELF\x02\x01\x01"_ba
        + QByteArray(57, '\0') + "GCC: (Debian) 12.2.0\0libc.so.6\0"_ba;
    // Five of every seven bytes are control characters and none is NUL, so only their share can
    // make this binary.
    QByteArray controls;
    for (int i = 0; i < 100; ++i)
        controls += "ab\x01\x02\x03\x1b\x7f"_ba;
    // The plugin text has 37 bytes, so 14800 bytes of plain text come before the 6000 control
    // bytes. Without a NUL among them, these do not change the result.
    const QByteArray beyondTheSample = plugin.repeated(400) + "\x01\x02\x03\x04\x05\x06"_ba.repeated(1000);
    // A NUL decides wherever it stands: the fourth row has its only one after 1110000 bytes.
    // UTF-16 counts as binary because every second byte of this text is NUL.
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool binary;
    } cases[] = {
        {"all NUL", QByteArray(4096, '\0'), true},
        {"binary with some text", executable, true},
        {"control bytes without NUL", controls, true},
        {"text with one NUL after a megabyte", plugin.repeated(30000) + QByteArray(1, '\0') + plugin, true},
        {"UTF-16 text", QByteArray("-\0 \0n\0a\0m\0e\0\r\0\n\0", 16), true},
        {"empty", {}, false},
        {"plugin file", plugin, false},
        {"Latin-1 umlauts",
            "- name\r\nWindm\xfchle \xc4\xd6\xdc\xe4\xf6\xfc\xdf\r\n- preis\r\n12 \xa3 \xb5\r\n"_ba.repeated(
                50),
            false},
        {"UTF-8 umlauts", "- name\r\nWindm\xc3\xbchle \xe2\x82\xac\r\n"_ba, false},
        {"tabs, form feeds and a stray escape", "- name\r\n\tA\fB\x1b[0m\r\n"_ba.repeated(20), false},
        {"control bytes only after the sample", beyondTheSample, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gui::files::TextReader::looksBinary(c.bytes), c.binary);
        // Binary content is still read; the reader only reports it, and must agree with
        // looksBinary on the same bytes.
        const auto reader = readBytes(c.bytes);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->binary(), c.binary);
    }
}
