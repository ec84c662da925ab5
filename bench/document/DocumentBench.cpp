#include <memory>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "document/PluginDocument.h"
#include "document/References.h"
#include "document/Replacing.h"
#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"
#include "plugin/ValueSearch.h"

namespace {

constexpr int pageCount = 4;
constexpr int blocksPerPage = 25'000;

std::unique_ptr<TPlugin> definitions;
std::vector<std::unique_ptr<PluginDocument>> documents;

std::vector<PluginDocument*> pages()
{
    std::vector<PluginDocument*> all;
    for (const auto& document : documents)
        all.push_back(document.get());
    return all;
}

// Every key of every block has a value, the types taken in turn: the name "Name <block>", the first other
// value names another block of the mod (each block is named about once), the rest "Block <b> Wert <n>".
std::unique_ptr<PluginDocument> generatedPage(int page)
{
    QByteArray bytes;
    int index = 0;
    const int mod = pageCount * blocksPerPage;
    for (int block = 0; block < blocksPerPage; ++block) {
        const int number = page * blocksPerPage + block;
        const TPluginGroup& group
            = *definitions->groups[static_cast<size_t>(number) % definitions->groups.size()];
        bytes += ">\r\n- plugintyp\r\n" + group.groupName.toLatin1() + "\r\n";
        bool referred = false;
        for (const auto& param : group.parameters) {
            bytes += "- " + param->saveName.toLatin1() + "\r\n";
            if (param->loadName == QLatin1String(FieldValues::nameKey)) {
                bytes += "Name " + QByteArray::number(number);
            } else if (!referred) {
                bytes += "Name " + QByteArray::number((number * 31 + 7) % mod);
                referred = true;
            } else {
                bytes += "Block " + QByteArray::number(number) + " Wert " + QByteArray::number(++index);
            }
            bytes += "\r\n";
        }
        bytes += "<\r\n";
    }
    QBuffer buffer(&bytes);
    const std::unique_ptr<TPluginReader> reader = TPluginReader::read(&buffer);
    auto document = std::make_unique<PluginDocument>(*definitions);
    document->read(*reader);
    document->loaded(QStringLiteral("page%1.ini").arg(page), {});
    return document;
}

// The reference: one look at every value of every page, as any search must take.
void BM_WalkValues(benchmark::State& state)
{
    QString scratch;
    for (auto _ : state) {
        qsizetype length = 0;
        for (const auto& document : documents) {
            const PluginValues& values = document->values();
            for (int block = 0; block < values.blockCount(); ++block) {
                const FieldValues& column = values.block(block)->chosenValues();
                for (int index = 0; index < column.count(); ++index)
                    length += column.valueView(index, scratch).size();
            }
        }
        benchmark::DoNotOptimize(length);
    }
}

// Shift+F12 and the rename's list: every value naming one block, in all pages.
void BM_Usages(benchmark::State& state)
{
    for (auto _ : state) {
        const std::vector<DocumentPlace> found = References::usages(pages(), QStringLiteral("Name 77777"));
        if (found.empty())
            state.SkipWithError("no reference found");
        benchmark::DoNotOptimize(found.data());
    }
}

// F12: the blocks of one name, in all pages.
void BM_BlocksNamed(benchmark::State& state)
{
    for (auto _ : state) {
        const std::vector<DocumentPlace> found
            = References::blocksNamed(pages(), QStringLiteral("Name 77777"));
        if (found.size() != 1)
            state.SkipWithError("not one block of that name");
        benchmark::DoNotOptimize(found.data());
    }
}

// Ctrl+Shift+F: one keystroke's search in all pages.
void BM_FindInAllPages(benchmark::State& state)
{
    for (auto _ : state) {
        size_t hits = 0;
        for (const auto& document : documents)
            hits += ValueSearch::find(document->values(), QStringLiteral("Wert 77")).size();
        benchmark::DoNotOptimize(hits);
    }
}

// Ctrl+H: one keystroke's hits in all pages, values only, any letter case.
void BM_ReplaceHits(benchmark::State& state)
{
    const ValueMatch match(QStringLiteral("wert 77"), Qt::CaseInsensitive, false);
    for (auto _ : state) {
        size_t hits = 0;
        for (const auto& document : documents)
            hits += match.find(document->values()).size();
        benchmark::DoNotOptimize(hits);
    }
}

// "Alle ersetzen" in all pages, one step each; undone outside the timing.
void BM_ReplaceAll(benchmark::State& state)
{
    const Replacing replacing(QStringLiteral("Wert 77"), QStringLiteral("Wert 78"), Qt::CaseSensitive, false);
    for (auto _ : state) {
        int changed = 0;
        for (const auto& document : documents)
            changed += replacing.replaceAll(*document);
        state.counters["values"] = changed;
        state.PauseTiming();
        for (const auto& document : documents) {
            document->undo();
            document->history().clear();
        }
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    definitions = TPlugin::Load(QStringLiteral(MODBENCH_DEFINITIONS));
    if (!definitions || definitions->groups.empty())
        return 1;
    for (int page = 0; page < pageCount; ++page)
        documents.push_back(generatedPage(page));

    const auto unit = benchmark::kMillisecond;
    using Run = void (*)(benchmark::State&);
    const std::pair<const char*, Run> runs[]
        = {{"WalkValues/100000", BM_WalkValues}, {"Usages/100000", BM_Usages},
            {"BlocksNamed/100000", BM_BlocksNamed}, {"FindInAllPages/100000", BM_FindInAllPages},
            {"ReplaceHits/100000", BM_ReplaceHits}, {"ReplaceAll/100000", BM_ReplaceAll}};
    for (const auto& [name, run] : runs)
        benchmark::RegisterBenchmark(name, run)->Unit(unit)->UseRealTime();
    RatioReporter reporter({{"Usages/100000/real_time", "WalkValues/100000/real_time", 1.5},
        {"BlocksNamed/100000/real_time", "WalkValues/100000/real_time", 1.0},
        {"FindInAllPages/100000/real_time", "WalkValues/100000/real_time", 2.0},
        {"ReplaceHits/100000/real_time", "WalkValues/100000/real_time", 2.0},
        {"ReplaceAll/100000/real_time", "WalkValues/100000/real_time", 3.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    documents.clear();
    return 0;
}
