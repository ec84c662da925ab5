#include <chrono>
#include <cstdint>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include "EditorRun.h"
#include "RatioReporter.h"
#include "References.h"
#include "app/PluginDocuments.h"
#include "app/Recovery.h"
#include "app/TApplet.h"
#include "document/BlockDisposal.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Clipboard.h"
#include "gui/Event.h"
#include "gui/FindPopup.h"
#include "gui/Gadget.h"
#include "gui/TabListPopup.h"
#include "gui/TabStrip.h"
#include "gui/TabberGadget.h"
#include "gui/files/SaveFile.h"
#include "gui/files/TextWriter.h"
#include "plugin/BlockText.h"
#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/LoadReport.h"
#include "plugin/PluginValues.h"
#include "plugin/ReadLines.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"
#include "plugin/ValueSearch.h"

namespace {

EditorRun* run = nullptr;
TApplet* applet = nullptr;

const TPlugin& definitions()
{
    return *applet->plugin;
}

// A plugin file of `blocks` blocks for the shipped definitions, every key of the header and of each block
// given a value, the types taken in turn: as the program saves it.
QString pluginFile(int blocks)
{
    const QString path = run->filePath(QStringLiteral("blocks%1.ini").arg(blocks));
    if (QFile::exists(path))
        return path;
    auto out = gui::files::TextWriter::WriteFile(path);
    int index = 0;
    for (const auto& param : definitions().parameters) {
        out->WriteLine(QStringLiteral("- ") + param->saveName);
        out->WriteLine(QStringLiteral("Kopfwert %1").arg(++index));
    }
    const auto& groups = definitions().groups;
    for (int block = 0; block < blocks; ++block) {
        const TPluginGroup& group = *groups[static_cast<size_t>(block) % groups.size()];
        out->WriteLine(QStringLiteral(">"));
        out->WriteLine(QStringLiteral("- plugintyp"));
        out->WriteLine(group.groupName);
        index = 0;
        for (const auto& param : group.parameters) {
            out->WriteLine(QStringLiteral("- ") + param->saveName);
            out->WriteLine(QStringLiteral("Block %1 Wert %2").arg(block).arg(++index));
        }
        out->WriteLine(QStringLiteral("<"));
    }
    out->Close();
    return path;
}

void reportPeakMemory(benchmark::State& state)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void failOnDialogs(benchmark::State& state)
{
    run->failOnDialogs(state);
}

std::shared_ptr<TPluginTab> openedPage()
{
    return std::dynamic_pointer_cast<TPluginTab>(applet->tabs.back());
}

void closeAll()
{
    run->closeAll();
}

// The reference for opening: the file read, and every lookup a page makes of it (the header's values, the
// number of blocks, each block's type and the values of that type).
void BM_ReadAndLookUp(benchmark::State& state)
{
    const QString path = pluginFile(static_cast<int>(state.range(0)));
    const auto& groups = definitions().groups;
    for (auto _ : state) {
        const std::unique_ptr<TPluginReader> reader = TPluginReader::read(path);
        for (const auto& param : definitions().parameters)
            benchmark::DoNotOptimize(reader->GetField(param->loadName, 0, param->defaultValue));
        const int blocks = reader->CountScopes();
        for (int scope = 1; scope <= blocks; ++scope) {
            const QString type
                = reader->GetField(QString::fromLatin1(BlockValues::typeKey), scope, QString());
            for (const auto& group : groups) {
                if (group->groupName != type)
                    continue;
                for (const auto& param : group->parameters)
                    benchmark::DoNotOptimize(reader->GetField(param->loadName, scope, param->defaultValue));
                break;
            }
        }
    }
}

// The open command as the user runs it: a new page, the file read into it, its tab and the toolbar.
void BM_LoadFile(benchmark::State& state)
{
    const QString path = pluginFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        applet->LoadFile(path);
        run->closeOpened(state);
    }
    failOnDialogs(state);
    reportPeakMemory(state);
}

// What an open page holds per block: the heap in use with the page open, less without it, over its blocks;
// and that less the block's share of the file's bytes.
void BM_MemoryPerBlock(benchmark::State& state)
{
    const int blocks = static_cast<int>(state.range(0));
    const QString path = pluginFile(blocks);
    double perBlock = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        applet->LoadFile(path);
        perBlock = static_cast<double>(mallinfo2().uordblks - before) / blocks;
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
    failOnDialogs(state);
    state.counters["bytes_per_block"] = perBlock;
    state.counters["beyond_file"] = perBlock - static_cast<double>(QFileInfo(path).size()) / blocks;
}

// The peak memory of the process opening a file of about 200 MB, over the file's size. Run it alone
// (--benchmark_filter=PeakMemory): the peak is the process's, whatever ran before.
void BM_PeakMemory(benchmark::State& state)
{
    const QString path = pluginFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        applet->LoadFile(path);
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
    failOnDialogs(state);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const double fileBytes = static_cast<double>(QFileInfo(path).size());
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_per_file_byte"] = static_cast<double>(usage.ru_maxrss) * 1024.0 / fileBytes;
}

// The open command from 10 MB to 1 GB, timed per byte: the time it takes scaled to a gigabyte of file, so
// that the sizes compare directly; and the process's peak memory over the file's size, which the biggest
// file sets.
void BM_OpenScale(benchmark::State& state)
{
    // The generated files hold about 460 bytes per block.
    constexpr int blocksPerMegabyte = 2170;
    const QString path = pluginFile(static_cast<int>(state.range(0)) * blocksPerMegabyte);
    const double fileBytes = static_cast<double>(QFileInfo(path).size());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        applet->LoadFile(path);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() * 1e9 / fileBytes);
        run->closeOpened(state);
    }
    failOnDialogs(state);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_per_file_byte"] = static_cast<double>(usage.ru_maxrss) * 1024.0 / fileBytes;
}

// What opening adds for the load report: the lines that reading the values left over, taken in one pass.
void BM_LoadReport(benchmark::State& state)
{
    const std::unique_ptr<TPluginReader> reader = TPluginReader::read(pluginFile(int(state.range(0))));
    ReadLines used(*reader);
    FieldValues(definitions().parameters).read(*reader, 0, &used);
    for (int scope = 1; scope <= reader->CountScopes(); ++scope)
        BlockValues::readFrom(definitions(), *reader, scope, &used);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadReport::of(*reader, definitions(), used)->isEmpty());
}

// A benchmark of the commands run with the real progress in place of a step that does nothing.
template <void (*command)(benchmark::State&)> void withProgress(benchmark::State& state)
{
    run->useRealProgress(true);
    command(state);
    run->useRealProgress(false);
}

// The save command on a named page: the value check, every value written, the file committed.
void BM_SaveFile(benchmark::State& state)
{
    const QString path = run->filePath(QStringLiteral("saved.ini"));
    QFile::remove(path);
    QFile::copy(pluginFile(static_cast<int>(state.range(0))), path);
    applet->LoadFile(path);
    TPluginTab* page = openedPage().get();
    for (auto _ : state) {
        if (!applet->saveFile(page))
            state.SkipWithError("the file was not saved");
    }
    failOnDialogs(state);
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    closeAll();
}

// The reference for saving: the same bytes written safely.
void BM_WriteSafely(benchmark::State& state)
{
    QFile source(pluginFile(static_cast<int>(state.range(0))));
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    const QString path = run->filePath(QStringLiteral("reference.ini"));
    for (auto _ : state) {
        if (!references::saveSafely(bytes, path))
            state.SkipWithError("the reference file was not saved");
    }
}

// The reference for opening a big file: read and split into lines, nothing more.
void BM_ReadAndSplit(benchmark::State& state)
{
    const QString path = pluginFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        references::SplitFile split = references::readAndSplit(path);
        benchmark::DoNotOptimize(split.lines.data());
        state.PauseTiming();
        split = {};
        state.ResumeTiming();
    }
}

// The user picks a block never shown before, of the type with the most rows, until it is on the screen:
// its page and form built, laid out and painted.
void BM_ShowNewBlock(benchmark::State& state)
{
    const auto& groups = definitions().groups;
    size_t widest = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i]->parameters.size() > groups[widest]->parameters.size())
            widest = i;
    }
    const QString path = pluginFile(2000);
    std::shared_ptr<TPluginTab> page;
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        next += static_cast<int>(groups.size());
        if (!page || next + 1 >= page->tabber->CountItems()) {
            closeAll();
            applet->LoadFile(path);
            page = openedPage();
            QCoreApplication::processEvents();
            // The first block is shown by loading; the next one of the type is not.
            next = static_cast<int>(widest + groups.size());
        }
        if (page->getTabGroups()[static_cast<size_t>(next)]->panel) {
            state.SkipWithError("the block was shown before");
            break;
        }
        gui::Event picked;
        picked.id = gui::GadgetAction;
        picked.source = page->tabber;
        picked.data = next;
        state.ResumeTiming();
        page->OnEvent(picked);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(groups[widest]->parameters.size());
    page.reset();
    closeAll();
    failOnDialogs(state);
}

// Taking a page that has been shown out of the main tabber until the window is the user's again: its
// blocks are freed between later events, which is done outside the timing.
void BM_ClosePage(benchmark::State& state)
{
    const QString path = pluginFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        BlockDisposal::flush();
        applet->LoadFile(path);
        std::shared_ptr<TPluginTab> page = openedPage();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        applet->removeTab(page.get());
        page.reset();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    failOnDialogs(state);
}

// A page of `blocks` blocks, opened and shown, for the commands that work on it.
std::shared_ptr<TPluginTab> shownPage(int blocks)
{
    closeAll();
    applet->LoadFile(pluginFile(blocks));
    const std::shared_ptr<TPluginTab> page = openedPage();
    QCoreApplication::processEvents();
    return page;
}

// One keystroke in the name row of a page: the value, the history, the block's tab.
void BM_Keystroke(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = shownPage(static_cast<int>(state.range(0)));
    TTextField* name = page->CurrentTabGroup()->currentPluginType()->nameTF;
    gui::Event typed;
    typed.id = gui::GadgetAction;
    typed.source = name->txtField;
    int count = 0;
    for (auto _ : state) {
        typed.extra = QStringLiteral("Name %1").arg(++count);
        name->txtField->SetText(typed.extra);
        page->OnEvent(typed);
        QCoreApplication::processEvents();
    }
    closeAll();
    failOnDialogs(state);
}

// Alt+PgDown to the next block, never shown before: its page and form built and shown.
void BM_StepToNewBlock(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = shownPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        page->stepBlock(1);
        QCoreApplication::processEvents();
    }
    closeAll();
    failOnDialogs(state);
}

// A command on the block in the middle of a page, and what the user does to take it back: each step
// measured, with the page as it was after every iteration.
template <void (*command)(TPluginTab&)> void BM_BlockCommand(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = shownPage(static_cast<int>(state.range(0)));
    page->SelectItem(page->values().blockCount() / 2);
    page->updateTabber();
    for (auto _ : state) {
        command(*page);
        QCoreApplication::processEvents();
    }
    if (page->values().blockCount() != state.range(0))
        state.SkipWithError("the page did not come back to its blocks");
    closeAll();
    failOnDialogs(state);
}

void removeUndoRedoUndo(TPluginTab& page)
{
    page.run(TPluginTab::Command::Remove);
    page.undo();
    page.redo();
    page.undo();
}

void duplicateAndUndo(TPluginTab& page)
{
    page.run(TPluginTab::Command::Duplicate);
    page.undo();
}

void moveThereAndBack(TPluginTab& page)
{
    page.run(TPluginTab::Command::MoveRight);
    page.run(TPluginTab::Command::MoveLeft);
}

void addAndUndo(TPluginTab& page)
{
    gui::Event picked;
    picked.id = gui::GadgetAction;
    picked.source = page.tabber;
    picked.data = page.tabber->CountItems() - 1;
    page.OnEvent(picked);
    page.undo();
}

// The tab list opened over every block of a page and closed again.
void BM_TabList(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = shownPage(static_cast<int>(state.range(0)));
    gui::TabStrip* strip = static_cast<gui::TabberGadget*>(page->tabber)->tabStrip();
    for (auto _ : state) {
        strip->listButton()->click();
        QCoreApplication::processEvents();
        auto* popup = strip->findChild<gui::TabListPopup*>();
        if (!popup) {
            state.SkipWithError("no tab list");
            break;
        }
        popup->close();
        QCoreApplication::processEvents();
    }
    closeAll();
}

// Finding a text in every value of a page, against one walk that looks at every value of the model.
void BM_FindInValues(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = shownPage(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ValueSearch::count(page->values(), QStringLiteral("Wert 77"), SIZE_MAX).first.size());
    closeAll();
}

void BM_WalkValues(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = shownPage(static_cast<int>(state.range(0)));
    const PluginValues& values = page->values();
    QString scratch;
    for (auto _ : state) {
        qsizetype length = 0;
        for (int block = 0; block < values.blockCount(); ++block) {
            const FieldValues& column = values.block(block)->chosenValues();
            for (int index = 0; index < column.count(); ++index)
                length += column.valueView(index, scratch).size();
        }
        benchmark::DoNotOptimize(length);
    }
    closeAll();
}

// Find as you type on a page of 100,000 blocks: one keystroke in the find field, after the keystrokes before
// it, each of them counted to the end. Measured: the keystroke until the window takes the next event (0),
// and until its count is complete (1). The texts: one letter and two letters found in nearly every value
// (about a million hits), a rare word typed letter by letter, and the same word pasted at once. The page is
// changed and changed back before each run, so that no keystroke finds its text searched in a run before.
struct Typed
{
    QString text;
    bool letterByLetter;
};
const Typed typedTexts[] = {{QStringLiteral("e"), true}, {QStringLiteral("er"), true},
    {QStringLiteral("Block 77777 "), true}, {QStringLiteral("Block 77777 "), false}};

void BM_FindAsYouType(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = shownPage(100000);
    gui::FindPopup popup(
        [&](const QString& text) { return page->foundLines(text); }, QString(), applet->Window->widget());
    const Typed& typed = typedTexts[state.range(0)];
    const bool counted = state.range(1) == 1;
    const auto countAll = [&popup] {
        while (popup.searching())
            QCoreApplication::processEvents();
    };
    for (auto _ : state) {
        state.PauseTiming();
        page->editHeader(0, QStringLiteral("Suche"));
        page->undo();
        popup.field()->clear();
        for (qsizetype length = 1; typed.letterByLetter && length < typed.text.size(); ++length) {
            popup.field()->setText(typed.text.left(length));
            countAll();
        }
        state.ResumeTiming();
        popup.field()->setText(typed.text);
        if (counted)
            countAll();
    }
    countAll();
    const gui::FoundLines found = page->foundLines(typed.text);
    if (!found.complete || found.lines.isEmpty())
        state.SkipWithError("nothing found");
    state.counters["hits"] = static_cast<double>(found.total);
    closeAll();
}

// A block whose name is 8 MB pasted into a small page, against reading the same text into blocks: the tab's
// label is cut before it is measured, so the page adds little to the reading however long the name.
QString longNamedBlock()
{
    return QStringLiteral(">\n- plugintyp\n") + definitions().groups.front()->groupName
        + QStringLiteral("\n- name\n") + QString(8 << 20, u'W') + QStringLiteral("\n<\n");
}

void BM_PasteLongName(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = shownPage(500);
    gui::SetClipboardText(longNamedBlock());
    for (auto _ : state) {
        page->pasteBlocks();
        QCoreApplication::processEvents();
        state.PauseTiming();
        page->undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    closeAll();
    failOnDialogs(state);
}

void BM_ReadLongName(benchmark::State& state)
{
    const QString text = longNamedBlock();
    for (auto _ : state)
        benchmark::DoNotOptimize(BlockText::read(text, definitions()).size());
}

// One keystroke in the name row of the block shown: the field's new text and the event it sends.
void typeName(TPluginTab& page, const QString& text)
{
    TTextField* name = page.CurrentTabGroup()->currentPluginType()->nameTF;
    gui::Event typed;
    typed.id = gui::GadgetAction;
    typed.source = name->txtField;
    typed.extra = text;
    name->txtField->SetText(text);
    page.OnEvent(typed);
}

// A keystroke on a 20,000-block page and the events it leaves to handle, with the page's recovery copy
// followed (1) or not (0). Keystrokes come faster than the quiet time, as in typing: what recovery adds to
// each is taking note of the change.
void BM_KeystrokeWithRecovery(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = shownPage(20000);
    if (state.range(0) == 0)
        applet->documents->recovery().drop(*page->document);
    int count = 0;
    // The first keystrokes on a new page cost more, in either case.
    for (; count < 200; ++count) {
        typeName(*page, QStringLiteral("Name %1").arg(count));
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        typeName(*page, QStringLiteral("Name %1").arg(++count));
        QCoreApplication::processEvents();
    }
    closeAll();
    failOnDialogs(state);
}

// The user types again while the copy of a 20,000-block page is being written: the slice of writing that
// runs before the keystroke is handled, then the keystroke, which starts the copy again.
void BM_KeystrokeWhileCopyIsWritten(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = shownPage(20000);
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        typeName(*page, QStringLiteral("Pause %1").arg(++count));
        while (applet->documents->recovery().state() != Recovery::State::Writing)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.ResumeTiming();
        QCoreApplication::processEvents();
        typeName(*page, QStringLiteral("Name %1").arg(count));
    }
    if (applet->documents->recovery().state() == Recovery::State::Writing)
        state.SkipWithError("the keystroke did not start the copy again");
    closeAll();
    failOnDialogs(state);
}

// The recovery copy of a big page (100,000 blocks, about 46 MB; 2,170,000 blocks, about 1 GB) written after
// a pause and put on the disk in place of the one before: the longest time the window waits for its next
// event meanwhile, against putting the 46 MB on the disk (one write, the sync of the file) on one thread,
// as the window did before the disk had a thread, and against the smaller page.
void BM_CopyOfABigPage(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = shownPage(static_cast<int>(state.range(0)));
    Recovery& recovery = applet->documents->recovery();
    recovery.follow(*page->document);
    int count = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        typeName(*page, QStringLiteral("Kopie %1").arg(++count));
        // From the end of the pause, when the copy begins, to the copy on the disk.
        while (recovery.state() == Recovery::State::Waiting)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        qint64 longest = 0;
        QElapsedTimer sinceEvent;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceEvent.nsecsElapsed());
            sinceEvent.restart();
        });
        sinceEvent.start();
        tick.start();
        while (recovery.state() != Recovery::State::Idle)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        longest = std::max(longest, sinceEvent.nsecsElapsed());
        state.SetIterationTime(static_cast<double>(longest) * 1e-9);
        bytes = QFileInfo(recovery.copyOf(*page->document)).size();
    }
    if (bytes == 0)
        state.SkipWithError("no copy written");
    state.counters["copy_MB"] = static_cast<double>(bytes) / 1e6;
    closeAll();
    failOnDialogs(state);
}

void BM_SyncBytes(benchmark::State& state)
{
    const QByteArray bytes(46 << 20, 'x');
    const QString path = run->filePath(QStringLiteral("synced.bin"));
    for (auto _ : state) {
        const std::unique_ptr<gui::files::SaveFile> file = gui::files::SaveFile::open(path);
        if (!file || !file->write(bytes.constData(), bytes.size())) {
            state.SkipWithError("not written");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        if (!file->commit())
            state.SkipWithError("not synced");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

int main(int argc, char** argv)
{
    EditorRun editorRun(argc, argv);
    run = &editorRun;
    applet = &editorRun.applet();
    applet->plugin = TPlugin::Load(QStringLiteral(MODBENCH_DEFINITIONS));
    if (!applet->plugin) {
        std::fprintf(stderr, "cannot read %s\n", MODBENCH_DEFINITIONS);
        return 1;
    }

    const auto unit = benchmark::kMillisecond;
    for (const int blocks : {500, 2000, 10000}) {
        benchmark::RegisterBenchmark("ReadAndLookUp", BM_ReadAndLookUp)
            ->Arg(blocks)
            ->Unit(unit)
            ->UseRealTime();
        benchmark::RegisterBenchmark("LoadFile", BM_LoadFile)->Arg(blocks)->Unit(unit)->UseRealTime();
    }
    benchmark::RegisterBenchmark("MemoryPerBlock", BM_MemoryPerBlock)
        ->Arg(10000)
        ->Arg(100000)
        ->Iterations(3)
        ->Unit(unit)
        ->UseRealTime();
    // About 200 MB.
    benchmark::RegisterBenchmark("PeakMemory", BM_PeakMemory)
        ->Arg(435000)
        ->Iterations(1)
        ->Unit(unit)
        ->UseRealTime();
    // 10 MB, then 1 GB: about two minutes and 4 GB of memory.
    benchmark::RegisterBenchmark("OpenScale", BM_OpenScale)
        ->Arg(10)
        ->Iterations(3)
        ->Unit(unit)
        ->UseManualTime();
    benchmark::RegisterBenchmark("OpenScale", BM_OpenScale)
        ->Arg(1000)
        ->Iterations(1)
        ->Unit(unit)
        ->UseManualTime();
    benchmark::RegisterBenchmark("LoadReport", BM_LoadReport)->Arg(500)->Unit(unit)->UseRealTime();
    benchmark::RegisterBenchmark("LoadFileWithProgress", withProgress<BM_LoadFile>)
        ->Arg(500)
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ReadAndSplit", BM_ReadAndSplit)->Arg(100000)->Unit(unit)->UseRealTime();
    benchmark::RegisterBenchmark("LoadFile", BM_LoadFile)
        ->Arg(100000)
        ->Iterations(3)
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark("WriteSafely", BM_WriteSafely)
        ->Arg(2000)
        ->Arg(20000)
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark("SaveFile", BM_SaveFile)
        ->Arg(500)
        ->Arg(2000)
        ->Arg(20000)
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark("SaveFileWithProgress", withProgress<BM_SaveFile>)
        ->Arg(500)
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ShowNewBlock", BM_ShowNewBlock)->Unit(unit)->UseRealTime();
    // Every action on a page, at three sizes, so that growth with the number of blocks shows in one table.
    const auto micro = benchmark::kMicrosecond;
    for (const int blocks : {500, 20000, 100000}) {
        benchmark::RegisterBenchmark("Keystroke", BM_Keystroke)->Arg(blocks)->Unit(micro)->UseRealTime();
        benchmark::RegisterBenchmark("StepToNewBlock", BM_StepToNewBlock)
            ->Arg(blocks)
            ->Iterations(200)
            ->Unit(micro)
            ->UseRealTime();
        benchmark::RegisterBenchmark("RemoveUndoRedoUndo", BM_BlockCommand<removeUndoRedoUndo>)
            ->Arg(blocks)
            ->Unit(micro)
            ->UseRealTime();
        benchmark::RegisterBenchmark("DuplicateAndUndo", BM_BlockCommand<duplicateAndUndo>)
            ->Arg(blocks)
            ->Unit(micro)
            ->UseRealTime();
        benchmark::RegisterBenchmark("MoveThereAndBack", BM_BlockCommand<moveThereAndBack>)
            ->Arg(blocks)
            ->Unit(micro)
            ->UseRealTime();
        benchmark::RegisterBenchmark("AddAndUndo", BM_BlockCommand<addAndUndo>)
            ->Arg(blocks)
            ->Unit(micro)
            ->UseRealTime();
        benchmark::RegisterBenchmark("TabList", BM_TabList)->Arg(blocks)->Unit(unit)->UseRealTime();
        benchmark::RegisterBenchmark("ClosePage", BM_ClosePage)
            ->Arg(blocks)
            ->Iterations(3)
            ->Unit(unit)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("FindInValues", BM_FindInValues)->Arg(20000)->Unit(micro)->UseRealTime();
    benchmark::RegisterBenchmark("WalkValues", BM_WalkValues)
        ->Arg(20000)
        ->Arg(100000)
        ->Unit(micro)
        ->UseRealTime();
    benchmark::RegisterBenchmark("PasteLongName", BM_PasteLongName)->Iterations(5)->Unit(unit)->UseRealTime();
    benchmark::RegisterBenchmark("ReadLongName", BM_ReadLongName)->Iterations(5)->Unit(unit)->UseRealTime();
    // A fixed number of runs: each types the letters before the one measured, unmeasured, and a keystroke
    // measured in a fraction of a millisecond would otherwise be run thousands of times.
    benchmark::RegisterBenchmark("FindAsYouType", BM_FindAsYouType)
        ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
        ->Iterations(30)
        ->Unit(micro)
        ->UseRealTime();

    // With recovery first: the first big pages of a run cost more, and that counts against recovery.
    benchmark::RegisterBenchmark("KeystrokeWithRecovery", BM_KeystrokeWithRecovery)
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("CopyOfABigPage", BM_CopyOfABigPage)
        ->Arg(100000)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    // A gigabyte: about two minutes to open and 3 GB of memory.
    benchmark::RegisterBenchmark("CopyOfABigPage", BM_CopyOfABigPage)
        ->Arg(2170000)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("SyncBytes", BM_SyncBytes)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("KeystrokeWhileCopyIsWritten", BM_KeystrokeWhileCopyIsWritten)
        ->Iterations(8)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();

    RatioReporter reporter({
        {"KeystrokeWithRecovery/1/real_time", "KeystrokeWithRecovery/0/real_time", 1.1},
        // The window waits no longer than a slice of writing, however long the disk takes.
        {"CopyOfABigPage/100000/iterations:3/manual_time", "SyncBytes/iterations:3/manual_time", 0.5},
        // Slices stay small whatever the page: a gigabyte holds the window up for less than putting a
        // twentieth of it on the disk did. Its copy takes twenty times as long, so the scheduling of a loaded
        // machine has more chances to hold the window up.
        {"CopyOfABigPage/2170000/iterations:3/manual_time", "SyncBytes/iterations:3/manual_time", 1.0},
        {"LoadFile/500/real_time", "ReadAndLookUp/500/real_time", 3.0},
        {"LoadFile/2000/real_time", "ReadAndLookUp/2000/real_time", 3.0},
        {"LoadFile/10000/real_time", "ReadAndLookUp/10000/real_time", 3.0},
        {"LoadFile/10000/real_time", "LoadFile/2000/real_time", 5.5},
        {"LoadFile/100000/iterations:3/real_time", "ReadAndSplit/100000/real_time", 4.0},
        {"OpenScale/1000/iterations:1/manual_time", "OpenScale/10/iterations:3/manual_time", 1.5},
        {"SaveFile/2000/real_time", "WriteSafely/2000/real_time", 3.0},
        {"SaveFile/20000/real_time", "WriteSafely/20000/real_time", 3.0},
        {"LoadFile/500/real_time", "", 1.1, "LoadReport/500/real_time"},
        {"LoadFileWithProgress/500/real_time", "LoadFile/500/real_time", 1.05},
        {"SaveFileWithProgress/500/real_time", "SaveFile/500/real_time", 1.05},
        {"Keystroke/100000/real_time", "Keystroke/500/real_time", 1.5},
        {"StepToNewBlock/100000/iterations:200/real_time", "StepToNewBlock/500/iterations:200/real_time",
            1.5},
        // Taking a block out of the middle and putting one in moves the references behind it in the lists
        // of the values and the tabs: a few milliseconds at 100,000 blocks.
        {"RemoveUndoRedoUndo/100000/real_time", "RemoveUndoRedoUndo/500/real_time", 5.0},
        {"DuplicateAndUndo/100000/real_time", "DuplicateAndUndo/500/real_time", 5.0},
        {"MoveThereAndBack/100000/real_time", "MoveThereAndBack/500/real_time", 1.5},
        {"AddAndUndo/100000/real_time", "AddAndUndo/500/real_time", 1.5},
        {"FindInValues/20000/real_time", "WalkValues/20000/real_time", 2.0},
        {"PasteLongName/iterations:5/real_time", "ReadLongName/iterations:5/real_time", 3.0},
        // A keystroke in the find field at 100,000 blocks: one letter, two letters, a rare word typed, the
        // word pasted; until the next event is taken, then until the count is complete.
        {"FindAsYouType/0/0/iterations:30/real_time", "WalkValues/100000/real_time", 0.5},
        {"FindAsYouType/1/0/iterations:30/real_time", "WalkValues/100000/real_time", 0.5},
        {"FindAsYouType/2/0/iterations:30/real_time", "WalkValues/100000/real_time", 0.1},
        {"FindAsYouType/3/0/iterations:30/real_time", "WalkValues/100000/real_time", 0.5},
        {"FindAsYouType/0/1/iterations:30/real_time", "WalkValues/100000/real_time", 1.0},
        {"FindAsYouType/1/1/iterations:30/real_time", "WalkValues/100000/real_time", 1.0},
        {"FindAsYouType/2/1/iterations:30/real_time", "WalkValues/100000/real_time", 0.1},
        {"FindAsYouType/3/1/iterations:30/real_time", "WalkValues/100000/real_time", 1.0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
