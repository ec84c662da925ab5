/*
 * Checks the bytes TextWriter produces, first over devices it is handed and then through WriteFile
 * on paths in a temporary folder. The device tests compare output bytes, count device writes and
 * provoke a refusal. The file tests look at the disk after Close, after a writer dropped without
 * it, or after a refused start: the content, the names left in the folder, and the owner,
 * permissions or link where these matter. Close ends a save and its result tells whether it
 * worked, so the tests check it before they read the bytes back.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "gui/files/NativePath.h"
#include "gui/files/TextReader.h"
#include "gui/files/TextWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OtherUser.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the bytes for some lines. Close has to come before the buffer is read, since the writer
// hands lines on in blocks and may still hold some. The check is an EXPECT because gtest's ASSERT
// macros only work in functions that return void.
QByteArray written(const QStringList& lines)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    gui::files::TextWriter writer(&buffer);
    for (const QString& line : lines)
        writer.WriteLine(line);
    EXPECT_TRUE(writer.Close());
    return buffer.data();
}

// Counts how often the writer hands bytes to its device.
class CountingDevice : public QIODevice
{
public:
    // QIODevice::write refuses data while the device is not open, so the device opens itself.
    CountingDevice() { open(QIODevice::WriteOnly); }
    int writes = 0;
    QByteArray bytes;

protected:
    // QIODevice declares this pure virtual, so even a device that is only written to has to define
    // it.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        ++writes;
        bytes.append(data, size);
        // Claiming the full size tells the writer that no bytes are left over to be sent again.
        return size;
    }
};

struct ByteCase
{
    const char* name;
    QStringList lines;
    QByteArray bytes;
    // gtest finds this by argument-dependent lookup and prints the case's name instead of a raw
    // dump of the struct.
    friend void PrintTo(const ByteCase& c, std::ostream* out) { *out << c.name; }
};

class WrittenBytes : public testing::TestWithParam<ByteCase>
{
};

TEST_P(WrittenBytes, AreTheLowBitsOfEachCharacterAndCrLf)
{
    EXPECT_EQ(written(GetParam().lines), GetParam().bytes);
}

// Each expected byte is the character's code modulo 256: U+20AC gives 0xAC, U+0141 gives 0x41 and
// U+0100 gives 0x00. The case with the zero byte passes its length, 4, because a QByteArray made
// from a bare pointer ends at the first zero. No lines give no bytes, while one empty line still
// gives its CR LF. The names become parts of test names, so they have to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(TextWriter, WrittenBytes,
    testing::Values(ByteCase {"nothing", {}, ""_ba},
        ByteCase {"oneLine", {u"- title"_s}, "\x2d\x20\x74\x69\x74\x6c\x65\x0d\x0a"_ba},
        ByteCase {"emptyLine", {u""_s}, "\r\n"_ba},
        ByteCase {"latin1", {u"\u00e4\u00ff"_s}, "\xe4\xff\r\n"_ba},
        ByteCase {"utf8AsRead", {QString(QChar(0xC3)) + QChar(0xA4)}, "\xc3\xa4\r\n"_ba},
        ByteCase {"euroSignGivesItsLowByte", {u"\u20ac"_s}, "\xac\r\n"_ba},
        ByteCase {"aboveLatin1", {u"\u0141\u0100"_s}, QByteArray("\x41\x00\r\n", 4)},
        ByteCase {"severalLines", {u">"_s, u"- plugintyp"_s, u"Park"_s, u"<"_s},
            ">\r\n- plugintyp\r\nPark\r\n<\r\n"_ba}),
    [](const testing::TestParamInfo<ByteCase>& info) { return info.param.name; });

TEST(TextWriter, WritesWhatTheReaderReadsBack)
{
    QString line;
    // Codes 1 to 255 without LF and CR, which make up the line end, leave 253 characters in one
    // line.
    for (int code = 1; code < 256; ++code) {
        if (code != '\n' && code != '\r')
            line += QChar(code);
    }
    QBuffer buffer;
    // The empty line between two full ones has to survive, and the CR LF after the last line must
    // not count as the start of a fourth.
    buffer.setData(written({line, u""_s, line}));
    const auto reader = gui::files::TextReader::Read(&buffer);
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->lineCount(), 3);
    EXPECT_EQ(reader->line(0), line);
    EXPECT_EQ(reader->line(1), u""_s);
    EXPECT_EQ(reader->line(2), line);
}

TEST(TextWriter, HandsLinesToTheDeviceInLargeBlocks)
{
    constexpr int lineCount = 10000;
    CountingDevice device;
    gui::files::TextWriter writer(&device);
    for (int i = 0; i < lineCount; ++i)
        writer.WriteLine(u"- parameter"_s);
    ASSERT_TRUE(writer.Close());
    // sizeof counts the terminating zero, hence the - 1: 11 characters and CR LF make 13 bytes a
    // line, 130,000 in all.
    EXPECT_EQ(device.bytes.size(), lineCount * qsizetype(sizeof("- parameter\r\n") - 1));
    // Fewer than 100 writes for 130,000 bytes means blocks of more than 1,300 bytes on average.
    EXPECT_LT(device.writes, lineCount / 100);
}

TEST(TextWriter, FailsWhenTheDeviceRefusesBytes)
{
    // On Linux this device opens normally and then refuses each write as if the disk were full.
    // One short line may wait in a buffer, so the refusal has to show in Close at the latest.
    QFile full(u"/dev/full"_s);
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full";
    gui::files::TextWriter writer(&full);
    writer.WriteLine(u"- name"_s);
    EXPECT_FALSE(writer.Close());
}

class TextWriterFile : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so no test works with an
    // invalid folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Hidden files are listed too, so a helper file with a leading dot that a save left behind
    // would show up. The names come sorted; folders are left out.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    const QByteArray oldContent = "- title\r\nAlt\r\n"_ba;
};

TEST_F(TextWriterFile, CreatesAFileWithExactlyItsLines)
{
    auto writer = gui::files::TextWriter::WriteFile(path(u"new.ini"_s));
    ASSERT_TRUE(writer);
    writer->WriteLine(u">"_s);
    writer->WriteLine(u"\u00e4"_s);
    EXPECT_TRUE(writer->Close());
    EXPECT_EQ(readBytes(path(u"new.ini"_s)), ">\r\n\xe4\r\n"_ba);
    EXPECT_EQ(entries(), QStringList {u"new.ini"_s});
}

TEST_F(TextWriterFile, ReplacesAnOldFileAndKeepsItsPermissions)
{
    const QString file = path(u"old.ini"_s);
    // The old file holds 28 bytes and the new content only 5, so a save that overwrote without
    // shortening would leave a visible tail.
    writeBytes(file, oldContent + oldContent);
    ASSERT_TRUE(QFile::setPermissions(
        file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    // Read back rather than reusing the flags set above, since Qt also reports the current user's
    // rights in bits of their own.
    const auto permissions = QFile::permissions(file);
    auto writer = gui::files::TextWriter::WriteFile(file);
    ASSERT_TRUE(writer);
    writer->WriteLine(u"Neu"_s);
    EXPECT_TRUE(writer->Close());
    EXPECT_EQ(readBytes(file), "Neu\r\n"_ba);
    EXPECT_EQ(QFile::permissions(file), permissions);
    EXPECT_EQ(entries(), QStringList {u"old.ini"_s});
}

TEST_F(TextWriterFile, LeavesTheOldFileWhenDroppedWithoutClose)
{
    const QString file = path(u"old.ini"_s);
    writeBytes(file, oldContent);
    {
        auto writer = gui::files::TextWriter::WriteFile(file);
        ASSERT_TRUE(writer);
        // These lines make 1,300,000 bytes, so the writer is dropped in the middle of a large save
        // and not just with a few buffered bytes. The inner block ends its life before the checks.
        for (int i = 0; i < 100000; ++i)
            writer->WriteLine(u"- parameter"_s);
    }
    EXPECT_EQ(readBytes(file), oldContent);
    EXPECT_EQ(entries(), QStringList {u"old.ini"_s});
}

TEST_F(TextWriterFile, LeavesTheOldFileWhenAWriteFails)
{
    const QString file = path(u"old.ini"_s);
    writeBytes(file, oldContent);
    auto writer = gui::files::TextWriter::WriteFile(file);
    ASSERT_TRUE(writer);
    {
        // Set after WriteFile, so that starting the save works and only writing runs into the
        // limit: 4096 bytes are used up after about 315 of the lines. The limit holds for the
        // whole process, so the block lifts it before the test goes on.
        const FileSizeLimit limit(4096);
        for (int i = 0; i < 100000; ++i)
            writer->WriteLine(u"- parameter"_s);
        // The results of the single lines are not looked at; Close has to report a failure that
        // happened at any of them.
        EXPECT_FALSE(writer->Close());
    }
    EXPECT_EQ(readBytes(file), oldContent);
    EXPECT_EQ(entries(), QStringList {u"old.ini"_s});
}

TEST_F(TextWriterFile, GivesNullWhereNoFileCanBeCreated)
{
    // Three paths that cannot become a file: one in a folder that does not exist, one that is
    // itself a folder, and an empty one.
    EXPECT_FALSE(gui::files::TextWriter::WriteFile(path(u"missing/new.ini"_s)));
    EXPECT_FALSE(gui::files::TextWriter::WriteFile(dir.path()));
    EXPECT_FALSE(gui::files::TextWriter::WriteFile(QString()));
    // Opening a FIFO for writing would wait for a reader; replacing it would not save into it.
    const QString fifo = path(u"pipe.ini"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(gui::files::TextWriter::WriteFile(fifo));
    EXPECT_FALSE(gui::files::TextWriter::WriteFile(u"/dev/null"_s));
}

// As a user who may write the file but not the folder: no new file can be made beside it, so the file
// is written directly; what the user may not write stays refused.
TEST_F(TextWriterFile, InAFolderTheUserMayNotWriteOnlyItsWritableFilesAreWritten)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "only root can run part of the test as another user";
    const QString folder = path(u"locked"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString writable = folder + u"/writable.ini"_s;
    const QString readOnly = folder + u"/readonly.ini"_s;
    writeBytes(writable, oldContent);
    writeBytes(readOnly, oldContent);
    // Only this file is handed over; readonly.ini still belongs to root, and the other user gets
    // just the rights that others have.
    ASSERT_EQ(::chown(QFile::encodeName(writable).constData(), OtherUser::uid, OtherUser::gid), 0);
    const auto everyoneReads
        = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // QTemporaryDir makes its folder for its owner alone, so without these rights the other user
    // could not even reach the folder inside it. Others may list and enter, but only the owner may
    // write.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), everyoneReads | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(folder, everyoneReads | QFileDevice::WriteOwner));
    // The other user's own data folder, for the copies of a save in place.
    const QString otherData = path(u"otherdata"_s);
    ASSERT_TRUE(QDir().mkdir(otherData));
    ASSERT_EQ(::chown(QFile::encodeName(otherData).constData(), OtherUser::uid, OtherUser::gid), 0);
    const auto save = [&](const QString& file) {
        // The lambda runs in the forked child, so the test process keeps its own environment.
        qputenv("XDG_DATA_HOME", QFile::encodeName(otherData));
        auto writer = gui::files::TextWriter::WriteFile(file);
        if (!writer)
            return false;
        writer->WriteLine(u"Neu"_s);
        return writer->Close();
    };

    // Only a bool comes back from the child, as a gtest failure recorded there would be lost with
    // it. The results are therefore checked here, and the files afterwards by root.
    EXPECT_TRUE(OtherUser::run([&] { return save(writable); }));
    EXPECT_FALSE(OtherUser::run([&] { return save(readOnly); }));
    EXPECT_FALSE(OtherUser::run([&] { return save(folder + u"/new.ini"_s); }));
    EXPECT_EQ(readBytes(writable), "Neu\r\n"_ba);
    EXPECT_EQ(readBytes(readOnly), oldContent);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
        QStringList({u"readonly.ini"_s, u"writable.ini"_s}));
}

TEST_F(TextWriterFile, KeepsTheOwnerAndGroupOfAnotherUsersFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const QString file = path(u"theirs.ini"_s);
    writeBytes(file, oldContent);
    const QByteArray name = QFile::encodeName(file);
    ASSERT_EQ(::chown(name.constData(), OtherUser::uid, OtherUser::gid), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    auto writer = gui::files::TextWriter::WriteFile(file);
    ASSERT_TRUE(writer);
    writer->WriteLine(u"Neu"_s);
    ASSERT_TRUE(writer->Close());
    struct stat status
    {
    };
    ASSERT_EQ(::stat(name.constData(), &status), 0);
    EXPECT_EQ(status.st_uid, OtherUser::uid);
    EXPECT_EQ(status.st_gid, OtherUser::gid);
    // The mask drops the file type from the mode: a regular file's 0100640 becomes 0640.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(readBytes(file), "Neu\r\n"_ba);
}

TEST_F(TextWriterFile, SavesThroughASymbolicLinkAndKeepsTheLink)
{
    const QString file = path(u"real.ini"_s);
    const QString link = path(u"link.ini"_s);
    writeBytes(file, oldContent);
    ASSERT_TRUE(QFile::link(file, link));
    auto writer = gui::files::TextWriter::WriteFile(link);
    ASSERT_TRUE(writer);
    writer->WriteLine(u"Neu"_s);
    ASSERT_TRUE(writer->Close());
    // A save that renamed a new file onto the link's own path would leave a plain file here and
    // the old content in real.ini.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(file), "Neu\r\n"_ba);
}

// A Latin-1 "ä" in a name is no valid UTF-8; the name still comes back to its bytes.
TEST_F(TextWriterFile, WritesAndReadsAFileWhoseNameIsNotUtf8)
{
    const QByteArray name = QFile::encodeName(dir.path()) + "/m\xe4hle.ini";
    const QString file = gui::files::NativePath::decode(name);
    auto writer = gui::files::TextWriter::WriteFile(file);
    ASSERT_TRUE(writer);
    writer->WriteLine(u"- name"_s);
    writer->WriteLine(u"M\u00fchle"_s);
    ASSERT_TRUE(writer->Close());
    const auto reader = gui::files::TextReader::ReadFile(file);
    ASSERT_TRUE(reader);
    // Lines count from 0, so this is the second one; its U+00FC travels as the single byte 0xFC.
    EXPECT_EQ(reader->line(1), u"M\u00fchle"_s);
    // Qt's own file functions cannot name it, so the test folder could not be removed with it.
    EXPECT_EQ(::unlink(name.constData()), 0);
}

} // namespace
