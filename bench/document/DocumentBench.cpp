#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "document/PagesSearch.h"
#include "document/PluginDocument.h"
#include "document/References.h"
#include "document/Replacing.h"
#include "plugin/BlockNames.h"
#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"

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

// The text typed into the find field or the replace dialog, letter by letter: every value but the names
// holds its first four letters, and fewer and fewer values the letters after them.
const QString typed = QStringLiteral("Wert 77");

// Keystroke `k` of typing `typed` (1 to 7), with the keystrokes before it made outside the timing; 8:
// the whole text pasted at once into an empty field; 9: Backspace after the whole text was typed. The
// count of all hits and the first 50 of them, as the find field and the replace dialog list them; the
// query is a find in all pages (Ctrl+Shift+F) or, with `valuesOnly`, the replace dialog's (Ctrl+H, values
// only, any letter case).
template <bool valuesOnly> void BM_Keystroke(benchmark::State& state)
{
    constexpr size_t listed = 50;
    const auto k = static_cast<qsizetype>(state.range(0));
    const auto query = [](const QString& text) { return PagesSearch::Query {text, valuesOnly}; };
    qint64 total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PagesSearch typing;
        QString text;
        if (k <= typed.size()) {
            for (qsizetype before = 1; before < k; ++before)
                typing.search(pages(), query(typed.left(before)), listed);
            text = typed.left(k);
        } else if (k == typed.size() + 1) {
            text = typed;
        } else {
            for (qsizetype before = 1; before <= typed.size(); ++before)
                typing.search(pages(), query(typed.left(before)), listed);
            text = typed.left(typed.size() - 1);
        }
        state.ResumeTiming();
        const PagesSearch::Found found = typing.search(pages(), query(text), listed);
        total = found.total;
        benchmark::DoNotOptimize(found.first.data());
    }
    state.counters["hits"] = static_cast<double>(total);
}

// F3 in all pages: one step from the hit shown to the next, with the text counted before, as the find
// field counted it while it was typed. 0: a text in nearly every value; 1: a text in a few values, far
// apart; 2: the same few, with the page of the hit shown changed before each step, so that the step
// counts that page again; 3: the text in nearly every value, the page changed before each step (the
// change made and undone outside the timing).
void BM_FindNext(benchmark::State& state)
{
    const auto kind = state.range(0);
    const bool rare = kind == 1 || kind == 2;
    const bool changed = kind >= 2;
    const PagesSearch::Query query {rare ? QStringLiteral("Wert 77777") : QStringLiteral("Wert ")};
    PagesSearch typing;
    typing.search(pages(), query, 50);
    DocumentPlace at;
    qint64 steps = 0;
    for (auto _ : state) {
        if (changed && at.document) {
            state.PauseTiming();
            at.document->editField(at.document->values().block(0), at.document->values().block(0)->type(), 1,
                QStringLiteral("geändert"));
            state.ResumeTiming();
        }
        const std::optional<DocumentPlace> next = typing.next(pages(), query, at, 1);
        if (!next) {
            state.SkipWithError("no hit");
            break;
        }
        if (changed && at.document) {
            state.PauseTiming();
            at.document->undo();
            at.document->history().clear();
            state.ResumeTiming();
        }
        at = *next;
        ++steps;
    }
    state.counters["steps"] = static_cast<double>(steps);
}

// Whether a value names a block of any of the pages, as the link beside a field asks it when the field is
// shown or changed; the names were made before.
void BM_NamesBlock(benchmark::State& state)
{
    for (const auto& document : documents)
        document->namesBlock(QStringLiteral("Name 1"));
    int named = 0;
    for (auto _ : state) {
        for (const auto& document : documents)
            named += document->namesBlock(QStringLiteral("Name 77777")) ? 1 : 0;
    }
    if (named == 0)
        state.SkipWithError("no block of that name");
}

// The names of every block of the pages made, as after a page was opened.
void BM_MakeBlockNames(benchmark::State& state)
{
    for (auto _ : state) {
        for (const auto& document : documents) {
            benchmark::DoNotOptimize(BlockNames(document->values()).contains(QStringLiteral("Name 77777")));
        }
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
    const std::pair<const char*, Run> runs[] = {{"WalkValues/100000", BM_WalkValues},
        {"Usages/100000", BM_Usages}, {"BlocksNamed/100000", BM_BlocksNamed},
        {"ReplaceAll/100000", BM_ReplaceAll}, {"MakeBlockNames/100000", BM_MakeBlockNames}};
    for (const auto& [name, run] : runs)
        benchmark::RegisterBenchmark(name, run)->Unit(unit)->UseRealTime();
    benchmark::RegisterBenchmark("FindNext", BM_FindNext)->DenseRange(0, 3)->Unit(unit)->UseRealTime();
    benchmark::RegisterBenchmark("NamesBlock/100000", BM_NamesBlock)
        ->Unit(benchmark::kNanosecond)
        ->UseRealTime();
    // Each keystroke with the ones before it: 20 times, since those cost more than it.
    const int keystrokes = static_cast<int>(typed.size()) + 2;
    benchmark::RegisterBenchmark("FindInAllPages", BM_Keystroke<false>)
        ->DenseRange(1, keystrokes)
        ->Iterations(20)
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ReplaceHits", BM_Keystroke<true>)
        ->DenseRange(1, keystrokes)
        ->Iterations(20)
        ->Unit(unit)
        ->UseRealTime();
    std::vector<RatioReporter::Ratio> ratios {{"Usages/100000/real_time", "WalkValues/100000/real_time", 1.5},
        {"BlocksNamed/100000/real_time", "WalkValues/100000/real_time", 1.0},
        {"ReplaceAll/100000/real_time", "WalkValues/100000/real_time", 3.0},
        // Once for every page opened.
        {"MakeBlockNames/100000/real_time", "WalkValues/100000/real_time", 1.5},
        {"NamesBlock/100000/real_time", "WalkValues/100000/real_time", 0.01},
        // A step looks into the blocks that hold a hit only; after a change, into the blocks near, and it
        // counts that page (a quarter of the values) again only when no hit is near.
        {"FindNext/0/real_time", "WalkValues/100000/real_time", 0.01},
        {"FindNext/1/real_time", "WalkValues/100000/real_time", 0.05},
        {"FindNext/2/real_time", "WalkValues/100000/real_time", 0.5},
        {"FindNext/3/real_time", "WalkValues/100000/real_time", 0.01}};
    // A keystroke costs less than a walk, whatever it is: a keystroke that hits nearly every value costs
    // one look at each hit, any other one much less.
    for (const char* search : {"FindInAllPages", "ReplaceHits"}) {
        for (int k = 1; k <= keystrokes; ++k) {
            ratios.push_back({std::string(search) + "/" + std::to_string(k) + "/iterations:20/real_time",
                "WalkValues/100000/real_time", 0.75});
        }
    }
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    documents.clear();
    return 0;
}
