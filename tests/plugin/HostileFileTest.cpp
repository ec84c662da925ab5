#include <atomic>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "gui/files/TextReader.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MemoryLimit.h"

using namespace Qt::Literals::StringLiterals;

// Files that are no plugin file or definition file at all, or that cannot be held: every reader refuses
// them at once, as a file that cannot be read, and the program goes on.
namespace {

constexpr rlim_t memoryHeadroom = rlim_t(64) << 20;

struct RefusedCase
{
    const char* name;
    // Makes the file in the folder and gives its path.
    std::function<QString(const QTemporaryDir&)> make;
    bool shortOfMemory = false;
    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

class Refused : public testing::TestWithParam<RefusedCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (GetParam().shortOfMemory && !MemoryLimit::available())
            GTEST_SKIP() << "AddressSanitizer ends the process where the system refuses memory";
        path = GetParam().make(dir);
        if (path.isEmpty())
            GTEST_SKIP() << "this system cannot make the file";
    }

    // Runs the read with memory short when the case asks for it.
    template <typename Read> bool gives(Read read)
    {
        std::optional<MemoryLimit> limit;
        if (GetParam().shortOfMemory)
            limit.emplace(memoryHeadroom);
        return bool(read(path));
    }

    QTemporaryDir dir;
    QString path;
};

TEST_P(Refused, ByTheLineReader)
{
    EXPECT_FALSE(gives([](const QString& p) { return gui::files::TextReader::ReadFile(p); }));
}

TEST_P(Refused, AsAPluginFile)
{
    EXPECT_FALSE(gives([](const QString& p) { return TPluginReader::read(p); }));
}

TEST_P(Refused, AsDefinitions)
{
    EXPECT_FALSE(gives([](const QString& p) { return TPlugin::Load(p); }));
}

QString fifo(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(u"pipe.ini"_s);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

QString existing(const QString& path)
{
    return QFile::exists(path) ? path : QString();
}

// Far larger than the memory the process is left, but without blocks on disk.
QString sparseGigabyte(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(u"huge.ini"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(1) << 30))
        return QString();
    return path;
}

INSTANTIATE_TEST_SUITE_P(HostileFile, Refused,
    testing::Values(RefusedCase {"fifoWithoutWriter", fifo},
        RefusedCase {"zeroDevice", [](const QTemporaryDir&) { return existing(u"/dev/zero"_s); }},
        RefusedCase {"randomDevice", [](const QTemporaryDir&) { return existing(u"/dev/urandom"_s); }},
        RefusedCase {"directory", [](const QTemporaryDir& dir) { return dir.path(); }},
        RefusedCase {"tooLargeForMemory", sparseGigabyte, true}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// A device whose size says one thing while it hands out bytes without end, as a file does that another
// program keeps appending to.
class GrowingDevice : public QIODevice
{
public:
    explicit GrowingDevice(qint64 size)
        : initialSize(size)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return initialSize; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        for (qint64 i = 0; i < maxSize; ++i)
            data[i] = (pos() + i) % 4 == 3 ? '\n' : 'x';
        return maxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const qint64 initialSize;
};

TEST(HostileFile, AGrowingFileIsReadAsFarAsItWentWhenReadingBegan)
{
    GrowingDevice device(4000);
    const auto reader = gui::files::TextReader::Read(&device);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->lineCount(), 1000);
    EXPECT_EQ(reader->line(999), u"xxx"_s);
}

TEST(HostileFile, AFileThatAnotherProgramAppendsToWhileItIsReadIsReadFromItsStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"growing.ini"_s);
    const QByteArray entry = "- key\r\nvalue\r\n"_ba;
    writeBytes(path, entry.repeated(1 << 16));
    std::atomic<bool> reading = true;
    std::thread appender([&] {
        QFile file(path);
        if (!file.open(QIODevice::Append))
            return;
        const QByteArray chunk = entry.repeated(1 << 12);
        while (reading)
            file.write(chunk);
    });
    const auto reader = TPluginReader::read(path);
    reading = false;
    appender.join();
    ASSERT_TRUE(reader);
    EXPECT_GE(reader->lineCount(), 2 << 16);
    EXPECT_EQ(reader->GetField(u"key"_s, 0, u"default"_s), u"value"_s);
    // The size when reading began may fall into the middle of an append: only the last line may be cut.
    for (int i = 0; i + 1 < reader->lineCount(); ++i)
        ASSERT_EQ(reader->line(i), i % 2 ? u"value"_s : u"- key"_s) << "line " << i;
}

} // namespace
