#include <memory>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/TApplet.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Event.h"
#include "gui/EventQueue.h"
#include "gui/Gadget.h"
#include "gui/GuiApplication.h"
#include "gui/TextWriter.h"
#include "plugin/TPlugin.h"

namespace {

// Realistic definitions: a few header fields and 20 plugin types of 20 parameters each.
constexpr int headerParameters = 5;
constexpr int types = 20;
constexpr int parametersPerType = 20;

QTemporaryDir* files = nullptr;
TApplet* applet = nullptr;

QString typeName(int type)
{
    return QStringLiteral("Typ%1").arg(type);
}

QString key(int type, int parameter)
{
    // "name" names the page in the inner tabber, as real definitions do.
    return parameter == 0 ? QStringLiteral("name") : QStringLiteral("t%1p%2").arg(type).arg(parameter);
}

void writeParameter(gui::TextWriter& out, const QString& label, const QString& key, const QString& value)
{
    out.WriteLine(label);
    out.WriteLine(key);
    out.WriteLine(key);
    out.WriteLine(value);
}

QString writeDefinitions()
{
    const QString path = files->filePath(QStringLiteral("plugin_parameter.def"));
    auto out = gui::TextWriter::WriteFile(path);
    for (int i = 0; i < headerParameters; ++i)
        writeParameter(*out, QStringLiteral("Kopf %1").arg(i), QStringLiteral("kopf%1").arg(i), QString());
    for (int type = 0; type < types; ++type) {
        out->WriteLine(QStringLiteral(">") + typeName(type));
        for (int p = 0; p < parametersPerType; ++p)
            writeParameter(*out, QStringLiteral("Parameter %1").arg(p), key(type, p), QStringLiteral("0"));
        out->WriteLine(QStringLiteral("<"));
    }
    out->Close();
    return path;
}

// A plugin file of `blocks` blocks, the types taken in turn, every parameter given a value.
QString pluginFile(int blocks)
{
    const QString path = files->filePath(QStringLiteral("blocks%1.ini").arg(blocks));
    if (QFile::exists(path))
        return path;
    auto out = gui::TextWriter::WriteFile(path);
    for (int i = 0; i < headerParameters; ++i) {
        out->WriteLine(QStringLiteral("- kopf%1").arg(i));
        out->WriteLine(QStringLiteral("Kopfwert %1").arg(i));
    }
    for (int block = 0; block < blocks; ++block) {
        const int type = block % types;
        out->WriteLine(QStringLiteral(">"));
        out->WriteLine(QStringLiteral("- plugintyp"));
        out->WriteLine(typeName(type));
        for (int p = 0; p < parametersPerType; ++p) {
            out->WriteLine(QStringLiteral("- ") + key(type, p));
            out->WriteLine(QStringLiteral("Block %1 Wert %2").arg(block).arg(p));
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

// The page is created as the open command creates it; only loading the file is timed.
void BM_OpenPage(benchmark::State& state)
{
    const QString path = pluginFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const std::shared_ptr<TPluginTab> page = applet->crateFile();
        state.ResumeTiming();
        const bool loaded = page->useFile(path);
        state.PauseTiming();
        if (!loaded)
            state.SkipWithError("the file was not loaded");
        applet->removeTab(page.get());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_OpenPage)->Arg(1)->Arg(50)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading plus the event loop's first round, which polishes, lays out and paints what was built.
void BM_OpenAndShowPage(benchmark::State& state)
{
    const QString path = pluginFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const std::shared_ptr<TPluginTab> page = applet->crateFile();
        state.ResumeTiming();
        page->useFile(path);
        applet->rebuildTabber();
        applet->updateTabber();
        QCoreApplication::processEvents();
        state.PauseTiming();
        applet->removeTab(page.get());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_OpenAndShowPage)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// Taking the page out of the main tabber and freeing it. Arg 0: right after loading, before the event
// loop has run (fresh widgets still have posted events); arg 1: after the event loop has shown the page.
void BM_ClosePage(benchmark::State& state)
{
    const QString path = pluginFile(500);
    const bool shown = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<TPluginTab> page = applet->crateFile();
        page->useFile(path);
        if (shown)
            QCoreApplication::processEvents();
        state.ResumeTiming();
        applet->removeTab(page.get());
        page.reset();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ClosePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One keystroke in a name row of a 500-block page: the page refreshes every item of its inner tabber.
void BM_KeystrokeInBigPage(benchmark::State& state)
{
    const std::shared_ptr<TPluginTab> page = applet->crateFile();
    page->useFile(pluginFile(500));
    QCoreApplication::processEvents();
    TTextField* name = page->CurrentTabGroup()->currentPluginType()->nameTF;
    gui::Event typed;
    typed.id = gui::GadgetAction;
    typed.source = name->txtField;
    int count = 0;
    for (auto _ : state) {
        name->txtField->SetText(QStringLiteral("Name %1").arg(++count));
        page->OnEvent(typed);
    }
    applet->removeTab(page.get());
}
BENCHMARK(BM_KeystrokeInBigPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The open command as the user runs it: a new page, the file read into it, its tab and the toolbar
// updated. Compare with BM_OpenPage/500, which times the page's reading alone.
void BM_LoadFileCommand(benchmark::State& state)
{
    const QString path = pluginFile(500);
    for (auto _ : state) {
        applet->LoadFile(path);
        state.PauseTiming();
        if (applet->tabs.size() != 2)
            state.SkipWithError("the file was not opened");
        applet->removeTab(applet->tabs.back().get());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFileCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save command on a named 500-block page: every value gathered, written and committed.
void BM_SaveFileCommand(benchmark::State& state)
{
    const QString path = files->filePath(QStringLiteral("saved.ini"));
    QFile::remove(path);
    QFile::copy(pluginFile(500), path);
    applet->LoadFile(path);
    auto* page = dynamic_cast<TPluginTab*>(applet->currentTab());
    for (auto _ : state) {
        if (!applet->saveFile(page))
            state.SkipWithError("the file was not saved");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    applet->removeTab(page);
}
BENCHMARK(BM_SaveFileCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference for saving: the same bytes written to a file with one buffered write.
void BM_WriteSameBytes(benchmark::State& state)
{
    QFile saved(pluginFile(500));
    saved.open(QIODevice::ReadOnly);
    const QByteArray bytes = saved.readAll();
    const QString path = files->filePath(QStringLiteral("reference.ini"));
    for (auto _ : state) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            state.SkipWithError("the reference file was not written");
    }
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    gui::GuiApplication app(argc, argv);
    QTemporaryDir dir;
    files = &dir;
    TApplet application;
    application.start();
    application.plugin = TPlugin::Load(writeDefinitions());
    applet = &application;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gui::FlushEvents();
    return 0;
}
