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
#include "gui/NativePath.h"
#include "gui/SaveFile.h"
#include "tests/support/FailingCall.h"
#include "tests/support/FileBytes.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Reason = gui::FileError::Reason;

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
bool save(gui::SaveFile& file, const QByteArray& bytes)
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
    gui::FileError error;
    {
        const FailingCall failing(c.call, c.code, c.nth);
        const std::unique_ptr<gui::SaveFile> saving = gui::SaveFile::open(file, &error);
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

TEST_F(SaveFileTest, KeepsTheOldModeWhereTheSystemRefusesToSetIt)
{
    const FailingCall failing(FailingCall::SetMode, EPERM);
    const std::unique_ptr<gui::SaveFile> saving = gui::SaveFile::open(file);
    ASSERT_TRUE(saving);
    EXPECT_FALSE(saving->keptAccess());
    EXPECT_TRUE(save(*saving, newContent()));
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
    gui::FileError error;
    {
        const FailingCall failing(c.call, c.code, c.nth);
        const std::unique_ptr<gui::SaveFile> saving = gui::SaveFile::open(file, &error);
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
// (write 2, sync 2), space is reserved, the file is overwritten (write 3, truncate 1, sync 3).
INSTANTIATE_TEST_SUITE_P(Links, InPlaceFailure,
    testing::Values(
        // The data folder is full: the copies go to the system's folder for temporary files.
        FailureCase {"dataFolderFull", FailingCall::CreateNew, ENOSPC, 1, true, Reason::None},
        FailureCase {"newBytesNoSpace", FailingCall::Write, ENOSPC, 1, false, Reason::NoSpace},
        FailureCase {"newBytesNotSynced", FailingCall::Sync, EIO, 1, false, Reason::FileSystem},
        FailureCase {"fileNotOpened", FailingCall::OpenWrite, EACCES, 1, false, Reason::NoPermission},
        FailureCase {"noCopyOfTheOldBytes", FailingCall::CreateNew, ENOSPC, 2, false, Reason::NoSpace},
        FailureCase {"oldBytesNoSpace", FailingCall::Write, ENOSPC, 2, false, Reason::NoSpace},
        FailureCase {"oldBytesNotSynced", FailingCall::Sync, EIO, 2, false, Reason::FileSystem},
        FailureCase {"noSpaceReserved", FailingCall::Reserve, ENOSPC, 1, false, Reason::NoSpace},
        FailureCase {"overwriteFails", FailingCall::Write, EIO, 3, false, Reason::FileSystem},
        FailureCase {"truncateFails", FailingCall::Truncate, EIO, 1, false, Reason::FileSystem},
        FailureCase {"fileNotSynced", FailingCall::Sync, EIO, 3, false, Reason::FileSystem},
        FailureCase {"newBytesNotClosed", FailingCall::Close, EIO, 1, false, Reason::FileSystem}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(InPlace, KeepsEveryNameOfTheFile)
{
    const unsigned long long inode = inodeOf(file);
    const std::unique_ptr<gui::SaveFile> saving = gui::SaveFile::open(link);
    ASSERT_TRUE(saving);
    ASSERT_TRUE(save(*saving, newContent()));
    EXPECT_EQ(readBytes(file), newContent());
    EXPECT_EQ(readBytes(link), newContent());
    EXPECT_EQ(inodeOf(link), inode);
    EXPECT_EQ(saving->saved().inode, inode);
    EXPECT_EQ(saving->saved().size, newContent().size());
}

// When even putting the old bytes back fails, their copy stays and is named.
TEST_F(InPlace, KeepsTheCopyOfTheOldBytesWhenTheyCannotBePutBack)
{
    QString backup;
    {
        const FailingCall failing(FailingCall::Write, EIO, 3, true);
        const std::unique_ptr<gui::SaveFile> saving = gui::SaveFile::open(file);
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
    EXPECT_TRUE(QFile::remove(backup));
}

TEST_F(SaveFileTest, SavesAFileWhoseNameFillsTheSystemsLimit)
{
    const QString name = dir.filePath(QString(251, u'n') + u".ini"_s);
    writeBytes(name, oldContent);
    const std::unique_ptr<gui::SaveFile> saving = gui::SaveFile::open(name);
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
        const std::unique_ptr<gui::SaveFile> saving = gui::SaveFile::open(name);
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

    const std::unique_ptr<gui::SaveFile> saving = gui::SaveFile::open(file);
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
        const std::unique_ptr<gui::SaveFile> saving = gui::SaveFile::open(file);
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
    gui::FileError error;
    EXPECT_FALSE(gui::SaveFile::open(path, &error));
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

// Hidden files of a save that was killed an hour ago or longer go; younger ones may be another save's.
TEST_F(SaveFileTest, RemovesTemporaryFilesLeftByAKilledSave)
{
    const QString stale = dir.filePath(u".modbench-alt.tmp"_s);
    const QString young = dir.filePath(u".modbench-jung.tmp"_s);
    const QString foreign = dir.filePath(u".other-alt.tmp"_s);
    for (const QString& name : {stale, young, foreign})
        writeBytes(name, "- halb"_ba);
    const QDateTime hoursAgo = QDateTime::currentDateTime().addSecs(-2 * 60 * 60);
    for (const QString& name : {stale, foreign}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(hoursAgo, QFileDevice::FileModificationTime));
    }
    const std::unique_ptr<gui::SaveFile> saving = gui::SaveFile::open(file);
    ASSERT_TRUE(saving);
    EXPECT_TRUE(save(*saving, newContent()));
    EXPECT_EQ(entries(), QStringList({u".modbench-jung.tmp"_s, u".other-alt.tmp"_s, u"old.ini"_s}));
}

} // namespace
