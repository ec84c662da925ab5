/*
 * Builds a fresh folder tree for this process and points the environment at it, so it has to run
 * before code that reads those variables.
 */
#include "tests/support/TestFolders.h"

#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QtGlobal>

QByteArray TestFolders::root;

void TestFolders::isolate()
{
    const QByteArray base = MODBENCH_TEST_TMP;
    QDir().mkpath(QString::fromLocal8Bit(base));
    QByteArray pattern = base + "/run-XXXXXX";
    // Replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data()))
        std::abort();
    root = pattern;
    // A test may run part of itself as another user, who must reach the test's files.
    const auto reachable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
        | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup;
    // mkdtemp creates the folder for its owner alone, which would shut the other user out.
    QFile::setPermissions(QString::fromLocal8Bit(root), reachable);
    for (const char* name : {"tmp", "data", "config", "cache", "state", "runtime"})
        QDir(QString::fromLocal8Bit(root)).mkpath(QString::fromLatin1(name));
    // The XDG rules want the runtime folder open to its owner only.
    QFile::setPermissions(
        QString::fromLocal8Bit(root + "/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TMPDIR", root + "/tmp");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_STATE_HOME", root + "/state");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    // Registered after root was constructed, so it runs before root is destroyed.
    std::atexit([] { QDir(QString::fromLocal8Bit(root)).removeRecursively(); });
}
