#include <cerrno>
#include <memory>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "gui/files/InterruptedSave.h"
#include "gui/files/NativePath.h"
#include "gui/files/SaveFile.h"
#include "tests/support/FailingCall.h"
#include "tests/support/FileBytes.h"

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Reason = gui::files::FileError::Reason;

const QByteArray oldContent = "- title\r\nAlt\r\n"_ba;

// Several blocks, so that a write can fail after others went through.
QByteArray newContent()
{
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "- name\r\nNeu " + QByteArray::number(i) + "\r\n";
    return bytes;
}

constexpr qsizetype block = qsizetype(1) << 16;

// As the writer does: the bytes in blocks, then the commit.
bool save(gui::files::SaveFile& file, const QByteArray& bytes)
{
    for (qsizetype at = 0; at < bytes.size(); at += block) {
        if (!file.write(bytes.constData() + at, std::min(block, bytes.size() - at)))
            break;
    }
    return file.commit();
}

int openDescriptors()
{
    return int(QDir(u"/proc/self/fd"_s).entryList(QDir::Files | QDir::System).size());
}

unsigned long long inodeOf(const QString& path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

unsigned modeOf(const QString& path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class SaveFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A data folder of the test's own: tests run side by side.
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"data"_s));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(u"data"_s)));
        file = dir.filePath(u"old.ini"_s);
        writeBytes(file, oldContent);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        descriptors = openDescriptors();
    }
    void TearDown() override
    {
        EXPECT_EQ(openDescriptors(), descriptors) << "a descriptor was left open";
        EXPECT_EQ(copies(), QStringList {}) << "a copy was left in the data folder";
    }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // The copies that writing in place keeps in the data folder.
    static QStringList copies()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        return QDir(folder).entryList({u".modbench-*"_s}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
    QString file;
    int descriptors = 0;
};

struct FailureCase
{
    const char* name;
    FailingCall::Call call;
    int code;
    int nth;
    bool saved;
    Reason reason;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class SaveFileFailure : public SaveFileTest, public testing::WithParamInterface<FailureCase>
{
};

// Whatever fails, the file holds its old bytes or all of the new ones, keeps its mode, and nothing is left
// beside it.
TEST_P(SaveFileFailure, LeavesTheOldOrTheNewFileAndSaysWhy)
{
    const FailureCase& c = GetParam();
    const unsigned long long inode = inodeOf(file);
    bool saved = false;
    gui::files::FileError error;
    {
        const FailingCall failing(c.call, c.code, c.nth);
        const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(file, &error);
        if (saving) {
            saved = save(*saving, newContent());
            error = saving->error();
        }
        EXPECT_EQ(FailingCall::failures(), 1) << "the call did not come";
    }
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(error.reason(), c.reason);
    EXPECT_EQ(readBytes(file), c.saved ? newContent() : oldContent);
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(entries(), QStringList {u"old.ini"_s});
    if (!c.saved) {
        EXPECT_EQ(inodeOf(file), inode);
    }
}

INSTANTIATE_TEST_SUITE_P(Replacing, SaveFileFailure,
    testing::Values(FailureCase {"createNoSpace", FailingCall::CreateNew, ENOSPC, 1, false, Reason::NoSpace},
        FailureCase {"createReadOnly", FailingCall::CreateNew, EROFS, 1, false, Reason::ReadOnlyFileSystem},
        FailureCase {
            "createNameTooLong", FailingCall::CreateNew, ENAMETOOLONG, 1, false, Reason::NameTooLong},
        // A folder that may not be written: the file is written in place.
        FailureCase {"createInALockedFolder", FailingCall::CreateNew, EACCES, 1, true, Reason::None},
        FailureCase {"setModeRefused", FailingCall::SetMode, EPERM, 1, true, Reason::None},
        FailureCase {"setModeFails", FailingCall::SetMode, EIO, 1, true, Reason::None},
        FailureCase {"attributesUnsupported", FailingCall::ListAttributes, ENOTSUP, 1, true, Reason::None},
        FailureCase {"firstWriteNoSpace", FailingCall::Write, ENOSPC, 1, false, Reason::NoSpace},
        FailureCase {"thirdWriteNoSpace", FailingCall::Write, ENOSPC, 3, false, Reason::NoSpace},
        FailureCase {"writeOverQuota", FailingCall::Write, EDQUOT, 2, false, Reason::NoSpace},
        FailureCase {"writeFails", FailingCall::Write, EIO, 2, false, Reason::FileSystem},
        FailureCase {"syncFails", FailingCall::Sync, EIO, 1, false, Reason::FileSystem},
        FailureCase {"syncNoSpace", FailingCall::Sync, ENOSPC, 1, false, Reason::NoSpace},
        FailureCase {"closeFails", FailingCall::Close, EIO, 1, false, Reason::FileSystem},
        FailureCase {"renameRefused", FailingCall::Replace, EACCES, 1, false, Reason::NoPermission},
        FailureCase {"renameFails", FailingCall::Replace, EIO, 1, false, Reason::FileSystem},
        FailureCase {"folderSyncFails", FailingCall::SyncFolder, EIO, 1, true, Reason::None}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A mode the system refuses to set counts as not kept only where the new file's mode differs: a file system
// without permissions (FAT gives ENOSYS) has one mode for every file, and nothing to tell.
TEST_F(SaveFileTest, KeepsTheOldModeWhereTheSystemRefusesToSetIt)
{
    const struct
    {
        const char* what;
        int code;
        unsigned mode;
        bool kept;
    } cases[] = {
        {"refused, the umask takes the group's write bit", EPERM, 0664, false},
        {"no permissions on the file system, the same mode anyway", ENOSYS, 0640, true},
        {"refused, the same mode anyway", EPERM, 0640, true},
    };
    const mode_t umask = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        const FailingCall failing(FailingCall::SetMode, c.code);
        const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(file);
        ASSERT_TRUE(saving);
        EXPECT_EQ(saving->keptAccess(), c.kept);
        EXPECT_TRUE(save(*saving, newContent()));
    }
    ::umask(umask);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
}

class InPlace : public SaveFileTest
{
protected:
    void SetUp() override
    {
        SaveFileTest::SetUp();
        link = dir.filePath(u"other.ini"_s);
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    }
    QStringList entries() const { return SaveFileTest::entries(); }

    QString link;
};

class InPlaceFailure : public InPlace, public testing::WithParamInterface<FailureCase>
{
};

// A file with a second name is written in place: a failure at any step puts the old bytes back, under
// both names.
TEST_P(InPlaceFailure, PutsTheOldBytesBack)
{
    const FailureCase& c = GetParam();
    const unsigned long long inode = inodeOf(file);
    bool saved = false;
    gui::files::FileError error;
    {
        const FailingCall failing(c.call, c.code, c.nth);
        const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(file, &error);
        if (saving) {
            EXPECT_TRUE(saving->writesInPlace());
            saved = save(*saving, "Neu\r\n"_ba);
            error = saving->error();
            EXPECT_EQ(saving->backup(), QString());
        }
        EXPECT_EQ(FailingCall::failures(), 1) << "the call did not come";
    }
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(error.reason(), c.reason);
    EXPECT_EQ(readBytes(file), c.saved ? "Neu\r\n"_ba : oldContent);
    EXPECT_EQ(readBytes(link), readBytes(file));
    EXPECT_EQ(inodeOf(file), inode);
    EXPECT_EQ(inodeOf(link), inode);
    EXPECT_EQ(entries(), QStringList({u"old.ini"_s, u"other.ini"_s}));
}

// The steps: the new bytes go into a copy (write 1, sync 1), the file is opened, the old bytes are copied
// (write 2, sync 2), the note naming the file is written beside them (create 3, write 3, sync 3), space is
// reserved, the file is overwritten (write 4, truncate 1, sync 4).
INSTANTIATE_TEST_SUITE_P(Links, InPlaceFailure,
    testing::Values(
        // The data folder is full: no copy goes to a shared folder, the file stays as it was, and the message
        // names the folder.
        FailureCase {"dataFolderFull", FailingCall::CreateNew, ENOSPC, 1, false, Reason::DataFolderFull},
        FailureCase {"newBytesNoSpace", FailingCall::Write, ENOSPC, 1, false, Reason::DataFolderFull},
        FailureCase {"newBytesNotSynced", FailingCall::Sync, EIO, 1, false, Reason::FileSystem},
        FailureCase {"newBytesNotSyncedNoSpace", FailingCall::Sync, ENOSPC, 1, false, Reason::DataFolderFull},
        FailureCase {"fileNotOpened", FailingCall::OpenWrite, EACCES, 1, false, Reason::NoPermission},
        FailureCase {"noCopyOfTheOldBytes", FailingCall::CreateNew, ENOSPC, 2, false, Reason::DataFolderFull},
        FailureCase {"oldBytesNoSpace", FailingCall::Write, ENOSPC, 2, false, Reason::DataFolderFull},
        FailureCase {"oldBytesNotSynced", FailingCall::Sync, EIO, 2, false, Reason::FileSystem},
        FailureCase {"noNote", FailingCall::CreateNew, ENOSPC, 3, false, Reason::DataFolderFull},
        FailureCase {"noteNoSpace", FailingCall::Write, ENOSPC, 3, false, Reason::DataFolderFull},
        FailureCase {"noteNotSynced", FailingCall::Sync, EIO, 3, false, Reason::FileSystem},
        FailureCase {"noSpaceReserved", FailingCall::Reserve, ENOSPC, 1, false, Reason::NoSpace},
        FailureCase {"overwriteFails", FailingCall::Write, EIO, 4, false, Reason::FileSystem},
        FailureCase {"truncateFails", FailingCall::Truncate, EIO, 1, false, Reason::FileSystem},
        FailureCase {"fileNotSynced", FailingCall::Sync, EIO, 4, false, Reason::FileSystem},
        FailureCase {"newBytesNotClosed", FailingCall::Close, EIO, 1, false, Reason::FileSystem}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The data folder full: the message names the folder, not the disk of the file saved, which has room.
TEST_F(InPlace, NamesAFullDataFolderAsSuch)
{
    const QString sentence = u"Im Datenordner von modBench ("_s
        + gui::files::NativePath::decode(gui::files::InterruptedSave::copyFolder())
        + u") ist nicht genug Platz für die Sicherungskopien, die das Speichern braucht."_s;
    gui::files::FileError error;
    {
        const FailingCall failing(FailingCall::CreateNew, ENOSPC);
        EXPECT_FALSE(gui::files::SaveFile::open(file, &error));
    }
    EXPECT_EQ(error.sentence(), sentence);
    const FailingCall failing(FailingCall::Write, ENOSPC);
    const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(file);
    ASSERT_TRUE(saving);
    EXPECT_FALSE(save(*saving, "Neu\r\n"_ba));
    EXPECT_EQ(saving->error().sentence(), sentence);
    EXPECT_EQ(readBytes(file), oldContent);
}

TEST_F(InPlace, KeepsEveryNameOfTheFile)
{
    const unsigned long long inode = inodeOf(file);
    const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(link);
    ASSERT_TRUE(saving);
    ASSERT_TRUE(save(*saving, newContent()));
    EXPECT_EQ(readBytes(file), newContent());
    EXPECT_EQ(readBytes(link), newContent());
    EXPECT_EQ(inodeOf(link), inode);
    EXPECT_EQ(saving->saved().inode, inode);
    EXPECT_EQ(saving->saved().size, newContent().size());
}

// When even putting the old bytes back fails, their copy stays and is named, with the note that offers it
// at the next start.
TEST_F(InPlace, KeepsTheCopyOfTheOldBytesWhenTheyCannotBePutBack)
{
    QString backup;
    {
        const FailingCall failing(FailingCall::Write, EIO, 4, true);
        const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(file);
        ASSERT_TRUE(saving);
        EXPECT_FALSE(save(*saving, "Neu\r\n"_ba));
        EXPECT_EQ(saving->error().reason(), Reason::FileSystem);
        backup = saving->backup();
        EXPECT_EQ(saving->error().sentence(),
            u"Im Dateisystem ist ein Fehler aufgetreten.\r\nDie alte Fassung der Datei liegt in "_s + backup
                + u"."_s);
    }
    ASSERT_FALSE(backup.isEmpty());
    EXPECT_TRUE(backup.startsWith(dir.filePath(u"data/"_s))) << backup.toStdString();
    EXPECT_EQ(readBytes(backup), oldContent);
    const std::vector<std::unique_ptr<gui::files::InterruptedSave>> left
        = gui::files::InterruptedSave::findAll();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->state(), gui::files::InterruptedSave::Restorable);
    EXPECT_EQ(left[0]->file(), file);
    EXPECT_EQ(left[0]->copy(), backup);
    left[0]->forget(true);
    EXPECT_FALSE(QFile::exists(backup));
}

TEST_F(SaveFileTest, SavesAFileWhoseNameFillsTheSystemsLimit)
{
    const QString name = dir.filePath(QString(251, u'n') + u".ini"_s);
    writeBytes(name, oldContent);
    const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(name);
    ASSERT_TRUE(saving);
    EXPECT_TRUE(save(*saving, newContent()));
    EXPECT_EQ(readBytes(name), newContent());
    EXPECT_EQ(entries().size(), 2);
    EXPECT_TRUE(QFile::remove(name));
}

TEST_F(SaveFileTest, SymbolicLinksStayLinks)
{
    const QString link = dir.filePath(u"link.ini"_s);
    const QString dangling = dir.filePath(u"dangling.ini"_s);
    ASSERT_TRUE(QFile::link(u"old.ini"_s, link));
    ASSERT_TRUE(QFile::link(u"new.ini"_s, dangling));
    for (const QString& name : {link, dangling}) {
        const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(name);
        ASSERT_TRUE(saving);
        EXPECT_TRUE(save(*saving, newContent()));
        EXPECT_TRUE(QFileInfo(name).isSymLink());
    }
    EXPECT_EQ(readBytes(file), newContent());
    EXPECT_EQ(readBytes(dir.filePath(u"new.ini"_s)), newContent());
}

// The access list and the attributes come as the old file had them, byte for byte: setting the mode from
// the list's mask would give the owning group the rights of the named user.
TEST_F(SaveFileTest, KeepsAccessListsAndExtendedAttributes)
{
    const QByteArray name = QFile::encodeName(file);
    const auto entry = [](quint16 tag, quint16 permissions, quint32 id) {
        QByteArray bytes(8, '\0');
        qToLittleEndian(tag, bytes.data());
        qToLittleEndian(permissions, bytes.data() + 2);
        qToLittleEndian(id, bytes.data() + 4);
        return bytes;
    };
    QByteArray acl(4, '\0');
    qToLittleEndian(quint32(2), acl.data());
    acl += entry(0x01, 6, quint32(-1)) + entry(0x02, 6, 65534) + entry(0x04, 4, quint32(-1))
        + entry(0x10, 6, quint32(-1)) + entry(0x20, 0, quint32(-1));
    if (::setxattr(name.constData(), "user.modbench", "wert", 4, 0) != 0
        || ::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0)
            != 0)
        GTEST_SKIP() << "the file system has no extended attributes or access lists";
    const unsigned mode = modeOf(file);

    const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(file);
    ASSERT_TRUE(saving);
    ASSERT_TRUE(save(*saving, newContent()));
    EXPECT_TRUE(saving->keptAccess());

    const auto attribute = [&](const char* key) {
        QByteArray value(256, '\0');
        const ssize_t size = ::getxattr(name.constData(), key, value.data(), size_t(value.size()));
        value.resize(std::max<ssize_t>(size, 0));
        return value;
    };
    EXPECT_EQ(attribute("user.modbench"), "wert"_ba);
    EXPECT_EQ(attribute("system.posix_acl_access"), acl);
    EXPECT_EQ(modeOf(file), mode);
}

// Another program changed the file between the start of the save and the moment it would be replaced: its
// change stays and the save says so.
TEST_F(SaveFileTest, DoesNotOverwriteAChangeMadeWhileSaving)
{
    for (const bool secondName : {false, true}) {
        const QString link = dir.filePath(u"other.ini"_s);
        if (secondName) {
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
        }
        const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(file);
        ASSERT_TRUE(saving);
        for (qsizetype at = 0; at < newContent().size(); at += block)
            ASSERT_TRUE(
                saving->write(newContent().constData() + at, std::min(block, newContent().size() - at)));
        QFile other(file);
        ASSERT_TRUE(other.open(QIODevice::Append));
        other.write("- von draussen\r\n");
        other.close();
        EXPECT_FALSE(saving->commit());
        EXPECT_EQ(saving->error().reason(), Reason::ChangedDuringSave);
        EXPECT_EQ(readBytes(file), oldContent + "- von draussen\r\n");
        writeBytes(file, oldContent);
        QFile::remove(link);
    }
    EXPECT_EQ(entries(), QStringList {u"old.ini"_s});
}

struct NameCase
{
    const char* name;
    QString path; // relative to the test folder, or absolute
    Reason reason;
    friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }
};

class SaveFileRefused : public SaveFileTest, public testing::WithParamInterface<NameCase>
{
};

TEST_P(SaveFileRefused, SaysWhyTheFileCannotBeSaved)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(u"pipe.ini"_s)).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.ini"_s));
    const QString path = GetParam().path.isEmpty() || QDir::isAbsolutePath(GetParam().path)
        ? GetParam().path
        : dir.filePath(GetParam().path);
    gui::files::FileError error;
    EXPECT_FALSE(gui::files::SaveFile::open(path, &error));
    EXPECT_EQ(error.reason(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Names, SaveFileRefused,
    testing::Values(NameCase {"empty", u""_s, Reason::MissingFile},
        NameCase {"missingFolder", u"fehlt/neu.ini"_s, Reason::MissingFolder},
        NameCase {"fileAsFolder", u"old.ini/neu.ini"_s, Reason::MissingFolder},
        NameCase {"folder", u"folder.ini"_s, Reason::NotRegularFile},
        NameCase {"fifo", u"pipe.ini"_s, Reason::NotRegularFile},
        NameCase {"device", u"/dev/null"_s, Reason::NotRegularFile},
        NameCase {"nameTooLong", QString(300, u'n'), Reason::NameTooLong}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// A save killed while it overwrites the file: its first write into the file puts a few bytes there, tells
// the test through a pipe and waits to be killed.
namespace killed {

gui::files::FileCalls system;
int told = -1;
int target = -1;

int openWrite(const char* name)
{
    target = system.openWrite(name);
    return target;
}

long long write(int handle, const char* data, long long size)
{
    if (handle != target)
        return system.write(handle, data, size);
    system.write(handle, data, std::min(size, 4LL));
    const char byte = 1;
    if (::write(told, &byte, 1) == 1) {
        for (;;)
            ::pause();
    }
    ::_exit(2);
}

// In the child; never returns.
[[noreturn]] void save(const QString& path, int pipe)
{
    told = pipe;
    system = gui::files::FileCalls::current();
    gui::files::FileCalls::current().openWrite = openWrite;
    gui::files::FileCalls::current().write = write;
    if (const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(path))
        ::save(*saving, newContent());
    ::_exit(1);
}

} // namespace killed

// The file is left half written; the note and the copy of the old bytes stay in the data folder, are not
// offered while the save still runs, and bring the old bytes back under both names.
TEST_F(InPlace, AKilledSaveIsRestoredFromTheCopyOfTheOldBytes)
{
    const unsigned long long inode = inodeOf(file);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        killed::save(link, pipe[1]);
    }
    ::close(pipe[1]);
    char byte = 0;
    const bool told = ::read(pipe[0], &byte, 1) == 1;
    const size_t whileRunning = gui::files::InterruptedSave::findAll().size();
    ::kill(child, SIGKILL);
    int how = 0;
    ::waitpid(child, &how, 0);
    ::close(pipe[0]);
    ASSERT_TRUE(told) << "the save did not reach the file";
    EXPECT_TRUE(WIFSIGNALED(how) && WTERMSIG(how) == SIGKILL);
    EXPECT_EQ(whileRunning, 0u) << "a save still running was offered";
    // The space for the new bytes is reserved before they are written.
    EXPECT_EQ(readBytes(file).left(oldContent.size()), newContent().left(4) + oldContent.mid(4));

    std::vector<std::unique_ptr<gui::files::InterruptedSave>> left = gui::files::InterruptedSave::findAll();
    ASSERT_EQ(left.size(), 1u);
    gui::files::InterruptedSave& save = *left[0];
    EXPECT_EQ(save.state(), gui::files::InterruptedSave::Restorable);
    EXPECT_EQ(save.file(), link);
    EXPECT_EQ(readBytes(save.copy()), oldContent);
    // The new bytes, the old ones, the note and its lock.
    EXPECT_EQ(copies().size(), 4) << copies().join(u' ').toStdString();
    EXPECT_TRUE(save.restore()) << save.error().sentence().toStdString();
    left.clear();
    EXPECT_EQ(readBytes(file), oldContent);
    EXPECT_EQ(readBytes(link), oldContent);
    EXPECT_EQ(inodeOf(file), inode);
    EXPECT_EQ(inodeOf(link), inode);
    EXPECT_EQ(entries(), QStringList({u"old.ini"_s, u"other.ini"_s}));
}

// Notes written by hand as a save leaves them, and what is found of each: only a note of the user's own,
// in the private folder, for the very file its copy was taken from, is offered.
struct LeftCase
{
    enum File { Same, Gone, Replaced, Written };
    enum Note { Own, Link, OtherOwner };
    const char* name;
    bool copy;
    File file;
    QByteArray note; // "" for the note a save writes
    Note kind;
    bool found;
    gui::files::InterruptedSave::State state;
};

// Names that are not UTF-8 are written and read by their bytes.
void writeRaw(const QByteArray& name, const QByteArray& bytes)
{
    const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    EXPECT_EQ(::write(file, bytes.constData(), bytes.size()), bytes.size());
    ::close(file);
}

QByteArray readRaw(const QByteArray& name)
{
    QByteArray bytes(1024, '\0');
    const int file = ::open(name.constData(), O_RDONLY);
    const ssize_t got = file >= 0 ? ::read(file, bytes.data(), bytes.size()) : 0;
    if (file >= 0)
        ::close(file);
    return bytes.left(std::max<ssize_t>(got, 0));
}

class InterruptedSaves : public SaveFileTest, public testing::WithParamInterface<LeftCase>
{
protected:
    static QString dataFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    }
};

TEST_P(InterruptedSaves, AreFoundOnlyWhenTheyCanBeTrustedAndToldWhenTheyCannotBeRestored)
{
    const LeftCase& c = GetParam();
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    const QString stem = dataFolder() + u"/.modbench-abc"_s;
    const QString copy = stem + u".tmp"_s, note = stem + u".note"_s, newBytes = stem + u".new"_s;
    // Not UTF-8: the name survives as its bytes.
    const QByteArray named = QFile::encodeName(dir.path()) + "/alt\xe4.ini";
    const QByteArray oldBytes = "- title\r\nGanz alt\r\n"_ba;
    writeRaw(named, "- ha"_ba);
    gui::files::FileStatus old;
    ASSERT_EQ(gui::files::FileCalls::current().status(named.constData(), &old), 0);
    old.size = oldBytes.size();
    writeBytes(newBytes, "- title\r\nNeu\r\n"_ba);
    if (c.copy)
        writeBytes(copy, oldBytes);
    if (c.file == LeftCase::Gone) {
        ASSERT_EQ(::unlink(named.constData()), 0);
    }
    if (c.file == LeftCase::Replaced) {
        writeRaw(named + ".neu", "- ha"_ba);
        ASSERT_EQ(::rename((named + ".neu").constData(), named.constData()), 0);
    }
    if (c.file == LeftCase::Written)
        writeRaw(named, "- title\r\nNeu\r\n"_ba);
    const QByteArray text = c.note.isEmpty() ? gui::files::InterruptedSave::noteText(named, old) : c.note;
    if (c.kind == LeftCase::Link) {
        writeBytes(dir.filePath(u"planted.note"_s), text);
        ASSERT_TRUE(QFile::link(dir.filePath(u"planted.note"_s), note));
    } else {
        writeBytes(note, text);
        if (c.kind == LeftCase::OtherOwner) {
            ASSERT_EQ(::chown(QFile::encodeName(note).constData(), 65534, 65534), 0);
        }
    }

    std::vector<std::unique_ptr<gui::files::InterruptedSave>> left = gui::files::InterruptedSave::findAll();
    ASSERT_EQ(left.size(), c.found ? 1u : 0u);
    if (!c.found) {
        // Nothing of the user's is touched on behalf of a note that is not trusted.
        EXPECT_TRUE(QFile::exists(note) || c.file == LeftCase::Written);
        EXPECT_EQ(readRaw(named), c.file == LeftCase::Written ? "- title\r\nNeu\r\n"_ba : "- ha"_ba);
        for (const QString& name : QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(dataFolder() + u'/' + name);
        return;
    }
    EXPECT_EQ(left[0]->state(), c.state);
    EXPECT_EQ(left[0]->copy(), copy);
    if (c.state == gui::files::InterruptedSave::Restorable) {
        EXPECT_EQ(gui::files::NativePath::encode(left[0]->file()), named);
        ASSERT_TRUE(left[0]->restore());
        EXPECT_EQ(readRaw(named), oldBytes);
    } else {
        left[0]->forget();
        // The old bytes stay where the user is told, under a name no start takes for a leftover.
        EXPECT_EQ(left[0]->copy(), c.copy ? stem + u".alt"_s : copy);
        QFile::remove(left[0]->copy());
    }
    left.clear();
    EXPECT_EQ(copies(), QStringList {});
}

INSTANTIATE_TEST_SUITE_P(Left, InterruptedSaves,
    testing::Values(LeftCase {"restorable", true, LeftCase::Same, {}, LeftCase::Own, true,
                        gui::files::InterruptedSave::Restorable},
        LeftCase {"copyMissing", false, LeftCase::Same, {}, LeftCase::Own, true,
            gui::files::InterruptedSave::MissingCopy},
        LeftCase {"copyOfAnotherSize", true, LeftCase::Same, "2f746d702f61\n18\n1\n1\n"_ba, LeftCase::Own,
            true, gui::files::InterruptedSave::MissingCopy},
        LeftCase {"fileGone", true, LeftCase::Gone, {}, LeftCase::Own, true,
            gui::files::InterruptedSave::MissingFile},
        LeftCase {"fileReplaced", true, LeftCase::Replaced, {}, LeftCase::Own, true,
            gui::files::InterruptedSave::OtherFile},
        LeftCase {"notHex", true, LeftCase::Same, "/tmp/a\n19\n1\n1\n"_ba, LeftCase::Own, true,
            gui::files::InterruptedSave::UnreadableNote},
        LeftCase {"noSize", true, LeftCase::Same, "2f746d702f61\n"_ba, LeftCase::Own, true,
            gui::files::InterruptedSave::UnreadableNote},
        LeftCase {"empty", true, LeftCase::Same, "\n"_ba, LeftCase::Own, true,
            gui::files::InterruptedSave::UnreadableNote},
        LeftCase {"noteIsALink", true, LeftCase::Same, {}, LeftCase::Link, false,
            gui::files::InterruptedSave::Restorable},
        LeftCase {"noteOfAnotherUser", true, LeftCase::Same, {}, LeftCase::OtherOwner, false,
            gui::files::InterruptedSave::Restorable},
        LeftCase {"fileWrittenInFull", true, LeftCase::Written, {}, LeftCase::Own, false,
            gui::files::InterruptedSave::Restorable}),
    [](const testing::TestParamInfo<LeftCase>& info) { return info.param.name; });

// A note in the shared temporary folder is never read, and copies that a save killed before its note left
// behind go at the next look.
TEST_F(SaveFileTest, OnlyTheUsersPrivateFolderIsSearchedAndLeftoversGo)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0755), 0);
    gui::files::FileStatus old;
    ASSERT_EQ(gui::files::FileCalls::current().status(QFile::encodeName(file).constData(), &old), 0);
    writeBytes(QDir::tempPath() + u"/.modbench-x.note"_s,
        gui::files::InterruptedSave::noteText(QFile::encodeName(file), old));
    writeBytes(QDir::tempPath() + u"/.modbench-x.tmp"_s, oldContent);
    writeBytes(data + u"/.modbench-killed.new"_s, "- neu"_ba);
    writeBytes(data + u"/.modbench-killed.tmp"_s, oldContent);
    writeBytes(data + u"/.modbench-other.txt"_s, "bleibt"_ba);

    EXPECT_TRUE(gui::files::InterruptedSave::findAll().empty());
    EXPECT_EQ(copies(), QStringList({u".modbench-other.txt"_s}));
    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_TRUE(QFile::exists(QDir::tempPath() + u"/.modbench-x.note"_s));
    QFile::remove(data + u"/.modbench-other.txt"_s);
    QFile::remove(QDir::tempPath() + u"/.modbench-x.note"_s);
    QFile::remove(QDir::tempPath() + u"/.modbench-x.tmp"_s);
}

// A restore that fails keeps the note and the copy for the next try, and says why.
TEST_F(InPlace, ARestoreThatFailsKeepsNoteAndCopy)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(folder + u"/.modbench-abc.tmp"_s, "- alt\r\n"_ba);
    gui::files::FileStatus old;
    ASSERT_EQ(gui::files::FileCalls::current().status(QFile::encodeName(link).constData(), &old), 0);
    old.size = 7;
    writeBytes(folder + u"/.modbench-abc.note"_s,
        gui::files::InterruptedSave::noteText(QFile::encodeName(link), old));
    const std::vector<std::unique_ptr<gui::files::InterruptedSave>> left
        = gui::files::InterruptedSave::findAll();
    ASSERT_EQ(left.size(), 1u);
    {
        const FailingCall failing(FailingCall::Write, ENOSPC);
        EXPECT_FALSE(left[0]->restore());
        EXPECT_EQ(left[0]->error().reason(), Reason::NoSpace);
    }
    EXPECT_EQ(
        copies(), QStringList({u".modbench-abc.lock"_s, u".modbench-abc.note"_s, u".modbench-abc.tmp"_s}));
    // Tried again, by the same run or the next.
    ASSERT_TRUE(left[0]->restore()) << left[0]->error().sentence().toStdString();
    EXPECT_EQ(readBytes(file), "- alt\r\n"_ba);
    EXPECT_EQ(readBytes(link), "- alt\r\n"_ba);
}

// Hidden files of a save that was killed an hour ago or longer go; younger ones may be another save's.
// Hidden files of a save that was killed go at the next open or save of a file in that folder, whatever
// their age; files of another name pattern stay.
TEST_F(SaveFileTest, RemovesTemporaryFilesLeftByAKilledSave)
{
    const QString stale = dir.filePath(u".modbench-alt.tmp"_s);
    const QString young = dir.filePath(u".modbench-jung.tmp"_s);
    const QString foreign = dir.filePath(u".other-alt.tmp"_s);
    for (const QString& name : {stale, young, foreign})
        writeBytes(name, "- halb"_ba);
    gui::files::SaveFile::removeLeftovers(file);
    EXPECT_EQ(entries(), QStringList({u".other-alt.tmp"_s, u"old.ini"_s}));
    writeBytes(young, "- halb"_ba);
    const std::unique_ptr<gui::files::SaveFile> saving = gui::files::SaveFile::open(file);
    ASSERT_TRUE(saving);
    EXPECT_TRUE(save(*saving, newContent()));
    EXPECT_EQ(entries(), QStringList({u".other-alt.tmp"_s, u"old.ini"_s}));
}

} // namespace
