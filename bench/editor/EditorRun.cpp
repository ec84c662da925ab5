/*
 * Sets up the environment the benchmarks run in, then starts the applet in it. The constructor
 * points the data and config folders into a temporary directory and installs a dialog provider
 * before the applet exists, so texts shown during start-up are caught too. These texts collect in
 * `shown` until `failOnDialogs` turns them into an error and empties the list.
 */
#include "EditorRun.h"

#include <QCoreApplication>

#include "document/BlockDisposal.h"
#include "gui/Dialogs.h"
#include "gui/EventQueue.h"
#include "gui/WidgetProgress.h"

namespace {

// Benchmark::Initialize comes before the application, which must find the platform set.
int& initialized(int& argc, char** argv)
{
    // A platform already set in the environment wins over offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Strips the benchmark flags it recognises and lowers `argc`, so `app` is built from what
    // remains.
    benchmark::Initialize(&argc, argv);
    return argc;
}

class Running : public gui::Progress
{
public:
    bool step(const QString&) override { return true; }
};

} // namespace

// Answers at once, without waiting for a user. Only `notify`, `proceed`, `confirm` and
// `editLongText` add to `shown`.
class EditorRun::Answers : public gui::DialogProvider
{
public:
    explicit Answers(EditorRun& run)
        : run(run)
    { }

    void notify(const QString& text, bool) override { run.shown.append(text); }
    int proceed(const QString& text, bool) override
    {
        run.shown.append(text);
        return 0;
    }
    bool confirm(const QString& text) override
    {
        run.shown.append(text);
        return false;
    }
    QString requestFile(const QString&, const QString&, bool, const QString&) override { return {}; }
    int popupMenu(const std::vector<gui::MenuEntry>&, QPoint) override { return -1; }
    gui::FindChoice find(const gui::FindSearch&, const QString& text, const QString&) override
    {
        return {text, -1};
    }
    gui::RenameAnswer rename(const gui::RenameQuestion&) override { return {}; }
    void replace(const gui::ReplaceActions&, const gui::ReplaceRequest&) override { }
    std::optional<QString> editLongText(const QString& text) override
    {
        run.shown.append(text.left(100));
        return std::nullopt;
    }
    std::unique_ptr<gui::Progress> progress(const QString& heading) override
    {
        // Read at each request, so a changed setting applies from the next progress on.
        if (run.realProgress)
            return std::make_unique<gui::WidgetProgress>(heading);
        return std::make_unique<Running>();
    }

private:
    EditorRun& run;
};

EditorRun::EditorRun(int& argc, char** argv)
    : app(initialized(argc, argv), argv)
{
    qputenv("XDG_DATA_HOME", files.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", files.filePath(QStringLiteral("config")).toLocal8Bit());
    gui::SetDialogProvider(std::make_unique<Answers>(*this));
    application = std::make_unique<TApplet>();
    application->start();
}

EditorRun::~EditorRun()
{
    // The provider holds a reference to this object and goes only after the applet, whose teardown
    // may still use it.
    closeAll();
    application.reset();
    gui::SetDialogProvider(nullptr);
    gui::FlushEvents();
}

void EditorRun::closeAll()
{
    // Removes from the back and keeps the first tab: of three, index 2 goes, then 1.
    while (application->tabs.size() > 1)
        application->removeTab(application->tabs.back().get());
    QCoreApplication::processEvents();
    BlockDisposal::flush();
}

void EditorRun::closeOpened(benchmark::State& state)
{
    state.PauseTiming();
    // Two means the tab that `closeAll` keeps plus the one just opened.
    if (application->tabs.size() != 2)
        state.SkipWithError("the file was not opened");
    closeAll();
    state.ResumeTiming();
}

void EditorRun::failOnDialogs(benchmark::State& state)
{
    if (shown.isEmpty())
        return;
    // The named string keeps the characters behind `c_str()` alive during the call.
    const std::string texts = ("the program showed: " + shown.join(" | ")).toStdString();
    state.SkipWithError(texts.c_str());
    shown.clear();
}

void EditorRun::useRealProgress(bool real)
{
    realProgress = real;
}
