#include <memory>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QString>

#include <benchmark/benchmark.h>

#include "EditorRun.h"
#include "RatioReporter.h"
#include "app/TApplet.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "gui/Gadget.h"
#include "plugin/TPlugin.h"

namespace {

// The definitions of a run: the shipped ones, the shipped ones with many more types, and one type of many
// parameters.
constexpr int addedTypes = 100000;
constexpr int parametersOfAddedType = 5;
constexpr int bigTypeParameters = 10000;
constexpr int smallTypeParameters = 10;

EditorRun* run = nullptr;
TApplet* applet = nullptr;
std::unique_ptr<TPlugin> shipped;
std::unique_ptr<TPlugin> manyTypes;
std::unique_ptr<TPlugin> bigType;
std::unique_ptr<TPlugin> smallType;

QByteArray parameterLines(const QByteArray& label, const QByteArray& key, const QByteArray& value)
{
    return label + '\n' + key + '\n' + key + '\n' + value + '\n';
}

std::unique_ptr<TPlugin> loadWritten(const QString& name, const QByteArray& bytes)
{
    const QString path = run->filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return nullptr;
    out.close();
    return TPlugin::Load(path);
}

QByteArray shippedBytes()
{
    QFile in(QStringLiteral(MODBENCH_DEFINITIONS));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The shipped definitions and 100,000 more types of five parameters each after them.
std::unique_ptr<TPlugin> withManyTypes()
{
    QByteArray bytes = shippedBytes();
    if (!bytes.endsWith('\n'))
        bytes += '\n';
    for (int type = 0; type < addedTypes; ++type) {
        bytes += ">Zusatztyp " + QByteArray::number(type) + '\n';
        for (int index = 0; index < parametersOfAddedType; ++index) {
            const QByteArray number = QByteArray::number(index);
            bytes += parameterLines("Wert " + number, "wert" + number, "Standard " + number);
        }
        bytes += "<\n";
    }
    return loadWritten(QStringLiteral("types.def"), bytes);
}

// The shipped header parameters and one type of `parameters` parameters, the first a name.
std::unique_ptr<TPlugin> withOneType(int parameters)
{
    const QByteArray shippedLines = shippedBytes();
    QByteArray bytes = shippedLines.left(shippedLines.indexOf("\n>") + 1);
    bytes += ">Typ\n" + parameterLines("Name", "name", "Neuer Typ");
    for (int index = 1; index < parameters; ++index) {
        const QByteArray number = QByteArray::number(index);
        bytes += parameterLines("Wert " + number, "wert" + number, number);
    }
    bytes += "<\n";
    return loadWritten(QStringLiteral("type%1.def").arg(parameters), bytes);
}

void closeAll()
{
    run->closeAll();
}

// The run's definitions become `definitions` for one benchmark; the application's come back after it.
class Definitions
{
public:
    explicit Definitions(std::unique_ptr<TPlugin>& definitions)
        : lent(definitions)
    {
        std::swap(applet->plugin, lent);
    }
    ~Definitions()
    {
        closeAll();
        std::swap(applet->plugin, lent);
    }
    Definitions(const Definitions&) = delete;
    Definitions& operator=(const Definitions&) = delete;

private:
    std::unique_ptr<TPlugin>& lent;
};

std::unique_ptr<TPlugin>& typesOf(int many)
{
    return many ? manyTypes : shipped;
}

void failOnDialogs(benchmark::State& state)
{
    run->failOnDialogs(state);
}

// Opening the four blocks of the example file until the page is shown, with the shipped definitions (0) or
// with 100,000 types more (1): the number of types must not count.
void BM_OpenSmallFile(benchmark::State& state)
{
    const Definitions lent(typesOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        applet->LoadFile(QStringLiteral(MODBENCH_EXAMPLE));
        QCoreApplication::processEvents();
        run->closeOpened(state);
    }
    failOnDialogs(state);
}

// The type chooser's list opened and closed, with the shipped definitions (0) or 100,000 types more (1).
void BM_TypeChooserPopup(benchmark::State& state)
{
    const Definitions lent(typesOf(static_cast<int>(state.range(0))));
    const std::shared_ptr<TPluginTab> page = applet->crateFile();
    QCoreApplication::processEvents();
    auto* chooser = qobject_cast<QComboBox*>(page->CurrentTabGroup()->comboBox->widget());
    for (auto _ : state) {
        chooser->showPopup();
        QCoreApplication::processEvents();
        chooser->hidePopup();
        QCoreApplication::processEvents();
    }
    failOnDialogs(state);
}

// The new-page command until the page is shown, its block of a type of 10 or of 10,000 parameters.
void BM_NewPage(benchmark::State& state)
{
    const Definitions lent(state.range(0) == bigTypeParameters ? bigType : smallType);
    for (auto _ : state) {
        if (!applet->crateFile())
            state.SkipWithError("no page");
        QCoreApplication::processEvents();
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
    failOnDialogs(state);
}

// The form of 10,000 rows scrolled from top to bottom a page at a time, as the scroll bar's track does it;
// against the same number of page steps back and forth over the first rows, which are made once.
void BM_ScrollForm(benchmark::State& state)
{
    const Definitions lent(bigType);
    const std::shared_ptr<TPluginTab> page = applet->crateFile();
    QCoreApplication::processEvents();
    TPluginType* form = page->CurrentTabGroup()->currentPluginType();
    const int pageStep = form->viewPanel->GetHeight();
    const int end = form->panel->GetHeight() - pageStep;
    const bool throughAll = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        closeAll();
        form = applet->crateFile()->CurrentTabGroup()->currentPluginType();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (int offset = 0, step = 0; offset <= end; offset += pageStep, ++step) {
            // As the user moves the bar: its event reaches the form through the application.
            static_cast<QScrollBar*>(form->slider->widget())
                ->setValue(throughAll ? offset : (step % 2) * pageStep);
            QCoreApplication::processEvents();
        }
    }
    failOnDialogs(state);
}

} // namespace

int main(int argc, char** argv)
{
    EditorRun editorRun(argc, argv);
    run = &editorRun;
    applet = &editorRun.applet();
    shipped = TPlugin::Load(QStringLiteral(MODBENCH_DEFINITIONS));
    manyTypes = withManyTypes();
    bigType = withOneType(bigTypeParameters);
    smallType = withOneType(smallTypeParameters);
    if (!shipped || !manyTypes || !bigType || !smallType) {
        std::fprintf(stderr, "cannot make the definitions from %s\n", MODBENCH_DEFINITIONS);
        return 1;
    }

    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("OpenSmallFile", BM_OpenSmallFile)
        ->Arg(0)
        ->Arg(1)
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark("TypeChooserPopup", BM_TypeChooserPopup)
        ->Arg(0)
        ->Arg(1)
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark("NewPage", BM_NewPage)
        ->Arg(smallTypeParameters)
        ->Arg(bigTypeParameters)
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ScrollForm", BM_ScrollForm)->Arg(0)->Arg(1)->Unit(unit)->UseRealTime();

    RatioReporter reporter({
        {"OpenSmallFile/1/real_time", "OpenSmallFile/0/real_time", 1.5},
        {"TypeChooserPopup/1/real_time", "TypeChooserPopup/0/real_time", 3.0},
        {"NewPage/10000/real_time", "NewPage/10/real_time", 3.0},
        {"ScrollForm/1/real_time", "ScrollForm/0/real_time", 3.0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    closeAll();
    for (auto* definitions : {&shipped, &manyTypes, &bigType, &smallType})
        definitions->reset();
    return 0;
}
