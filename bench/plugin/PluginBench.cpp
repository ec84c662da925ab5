#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "References.h"
#include "gui/files/SaveFile.h"
#include "gui/files/TextWriter.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"

namespace {

constexpr int bigFileLines = 1'000'000;
bool coldMemory = true;
constexpr int keysPerBlock = 25;
constexpr int definitionGroups = 100;
constexpr int parametersPerGroup = 50;

QString keyName(int key)
{
    return QStringLiteral("parameter%1").arg(key, 2, 10, QLatin1Char('0'));
}

// Blocks of a plugin file as the program saves them: the type entry, then one entry per key.
void writeBlocks(gui::files::TextWriter& out, int blocks, int keys)
{
    for (int block = 1; block <= blocks; ++block) {
        out.WriteLine(QStringLiteral(">"));
        out.WriteLine(QStringLiteral("- plugintyp"));
        out.WriteLine(QStringLiteral("Park"));
        for (int key = 0; key < keys; ++key) {
            out.WriteLine(QStringLiteral("- ") + keyName(key));
            out.WriteLine(QStringLiteral("Wert Nr. %1").arg(block * keys + key));
        }
        out.WriteLine(QStringLiteral("<"));
    }
}

QString writePluginFile(const QString& path, int blocks)
{
    auto out = gui::files::TextWriter::WriteFile(path);
    out->WriteLine(QStringLiteral("- title"));
    out->WriteLine(QStringLiteral("Benchmark"));
    writeBlocks(*out, blocks, keysPerBlock);
    out->Close();
    return path;
}

// 2 header lines and 1,000,000 lines in all, about 15 bytes each with CR LF.
QString writeBigFile(const QString& path)
{
    constexpr int linesPerBlock = 4 + 2 * keysPerBlock;
    constexpr int blocks = (bigFileLines - 2) / linesPerBlock;
    constexpr int restKeys = ((bigFileLines - 2) % linesPerBlock - 4) / 2;
    auto out = gui::files::TextWriter::WriteFile(path);
    out->WriteLine(QStringLiteral("- title"));
    out->WriteLine(QStringLiteral("Benchmark"));
    writeBlocks(*out, blocks, keysPerBlock);
    writeBlocks(*out, 1, restKeys);
    out->Close();
    return path;
}

QString writeDefinitions(const QString& path)
{
    auto out = gui::files::TextWriter::WriteFile(path);
    for (int group = 0; group < definitionGroups; ++group) {
        out->WriteLine(QStringLiteral(">Gruppe %1").arg(group));
        for (int parameter = 0; parameter < parametersPerGroup; ++parameter) {
            out->WriteLine(QStringLiteral("Feld %1").arg(parameter));
            out->WriteLine(keyName(parameter));
            out->WriteLine(keyName(parameter));
            out->WriteLine(QStringLiteral("Vorgabe %1").arg(parameter));
        }
        out->WriteLine(QStringLiteral("<"));
    }
    out->Close();
    return path;
}

// Freeing what was read is not part of reading it. Every run starts from memory the process has not
// touched, as a program does that opens a file once: what was freed goes back to the system, or the next
// run would find it warm in the heap (a benchmark that frees many small strings would, one that frees two
// large buffers would not). With --warm-heap, runs reuse what earlier runs freed.
template <typename... Objects> void dropUntimed(benchmark::State& state, Objects&... objects)
{
    state.PauseTiming();
    ((objects = {}), ...);
    if (coldMemory)
        malloc_trim(0);
    state.ResumeTiming();
}

// The practical limit: one read into one buffer, split into views with memchr.
void BM_ReadReference(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        references::SplitFile split = references::readAndSplit(path);
        benchmark::DoNotOptimize(split.lines.data());
        state.counters["lines"] = double(split.lines.size());
        dropUntimed(state, split);
    }
}

// With `inPieces`, the reader asks between its pieces whether to go on, as a page's load does.
void BM_Read(benchmark::State& state, const QString& path, bool inPieces)
{
    int steps = 0;
    const gui::files::ShareStep step = [&steps](int) { return ++steps > 0; };
    for (auto _ : state) {
        auto reader = TPluginReader::read(path, inPieces ? step : gui::files::ShareStep());
        benchmark::DoNotOptimize(reader.get());
        state.counters["lines"] = reader->lineCount();
        dropUntimed(state, reader);
    }
    state.counters["steps"] = double(steps) / double(state.iterations());
}

// What opening a plugin page asks of the reader: the blocks, then one value per block and key. With
// `blankKey`, one key of each block holds a blank, as a definition may have it.
void BM_LoadValues(benchmark::State& state, const QString& path, bool blankKey)
{
    QStringList keys;
    for (int key = 0; key < keysPerBlock; ++key)
        keys << keyName(key);
    if (blankKey)
        keys.last() += QStringLiteral(" alt");
    const QString none;
    for (auto _ : state) {
        auto reader = TPluginReader::read(path);
        const int blocks = reader->CountScopes();
        for (int block = 1; block <= blocks; ++block) {
            for (const QString& key : keys)
                benchmark::DoNotOptimize(reader->GetField(key, block, none));
        }
        state.counters["blocks"] = blocks;
        dropUntimed(state, reader);
    }
}

// Reading and then making a QString of every line: what loading the definitions cannot do with less, and
// the reference that loading them is measured against.
void BM_ReadAllLines(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        auto reader = TPluginReader::read(path);
        QStringList lines;
        lines.reserve(reader->lineCount());
        for (int i = 0; i < reader->lineCount(); ++i)
            lines << reader->line(i);
        benchmark::DoNotOptimize(lines.data());
        dropUntimed(state, lines, reader);
    }
}

void BM_LoadDefinitions(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        auto plugin = TPlugin::Load(path);
        benchmark::DoNotOptimize(plugin.get());
        state.counters["groups"] = double(plugin->groups.size());
        dropUntimed(state, plugin);
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr qsizetype saveBlock = qsizetype(1) << 16;

// The reference for saving: the fewest steps that still keep the old file until the new one is complete
// and on the disk.
void BM_SaveReference(benchmark::State& state, const QString& source, const QString& target)
{
    const QByteArray bytes = fileBytes(source);
    for (auto _ : state) {
        if (!references::saveSafely(bytes, target))
            state.SkipWithError("the reference file was not saved");
    }
}

// An ordinary file saved by the program's file layer, in the blocks the writer hands it.
void BM_Save(benchmark::State& state, const QString& source, const QString& target)
{
    const QByteArray bytes = fileBytes(source);
    QFile::copy(source, target);
    for (auto _ : state) {
        const std::unique_ptr<gui::files::SaveFile> file = gui::files::SaveFile::open(target);
        bool done = file != nullptr;
        for (qsizetype at = 0; done && at < bytes.size(); at += saveBlock)
            done = file->write(bytes.constData() + at, std::min(saveBlock, bytes.size() - at));
        if (!done || !file->commit())
            state.SkipWithError("the file was not saved");
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    coldMemory = !arguments.removeAll(QStringLiteral("--warm-heap"));
    // Large buffers are mapped afresh whatever was freed before; malloc would otherwise raise this
    // threshold as it sees large blocks freed, and serve them from the warm heap.
    if (coldMemory)
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QTemporaryDir temporary;
    const QDir dir(arguments.isEmpty() ? temporary.path() : arguments.first());
    if (!dir.exists() || !temporary.isValid())
        return 1;

    const QString big = writeBigFile(dir.filePath(QStringLiteral("big.ini")));
    const QString blocks1000 = writePluginFile(dir.filePath(QStringLiteral("blocks1000.ini")), 1000);
    const QString blocks2000 = writePluginFile(dir.filePath(QStringLiteral("blocks2000.ini")), 2000);
    const QString definitions = writeDefinitions(dir.filePath(QStringLiteral("plugin_parameter.def")));

    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("ReadReference/1M", BM_ReadReference, big)->Unit(unit);
    benchmark::RegisterBenchmark("Read/1M", BM_Read, big, false)->Unit(unit);
    benchmark::RegisterBenchmark("ReadInPieces/1M", BM_Read, big, true)->Unit(unit);
    benchmark::RegisterBenchmark("Read/blocks1000", BM_Read, blocks1000, false)->Unit(unit);
    benchmark::RegisterBenchmark("LoadValues/blocks1000", BM_LoadValues, blocks1000, false)->Unit(unit);
    benchmark::RegisterBenchmark("Read/blocks2000", BM_Read, blocks2000, false)->Unit(unit);
    benchmark::RegisterBenchmark("LoadValues/blocks2000", BM_LoadValues, blocks2000, false)->Unit(unit);
    benchmark::RegisterBenchmark("LoadValuesBlankKey/blocks2000", BM_LoadValues, blocks2000, true)
        ->Unit(unit);
    benchmark::RegisterBenchmark("Read/definitions", BM_Read, definitions, false)->Unit(unit);
    benchmark::RegisterBenchmark("ReadAllLines/definitions", BM_ReadAllLines, definitions)->Unit(unit);
    benchmark::RegisterBenchmark("LoadDefinitions", BM_LoadDefinitions, definitions)->Unit(unit);
    // Disk times vary: run with --benchmark_repetitions and --benchmark_enable_random_interleaving.
    benchmark::RegisterBenchmark("SaveReference/blocks2000", BM_SaveReference, blocks2000,
        dir.filePath(QStringLiteral("reference.ini")))
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        "Save/blocks2000", BM_Save, blocks2000, dir.filePath(QStringLiteral("saved.ini")))
        ->Unit(unit)
        ->UseRealTime();
    RatioReporter reporter(
        {{"LoadDefinitions", "ReadAllLines/definitions", 1.2}, {"ReadInPieces/1M", "Read/1M", 1.05},
            {"Save/blocks2000/real_time", "SaveReference/blocks2000/real_time", 1.05}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
