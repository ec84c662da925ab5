#pragma once

#include <memory>

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/TApplet.h"
#include "gui/GuiApplication.h"

// What the editor's benchmarks run in: the application offscreen, a folder of the run's own for the files
// it generates and for recovery copies (never among the user's), and every message and question answered
// "no" and recorded, since a clean run shows none.
class EditorRun
{
public:
    // Before anything else in main(): it takes the benchmark flags out of the arguments.
    EditorRun(int& argc, char** argv);
    ~EditorRun();
    EditorRun(const EditorRun&) = delete;
    EditorRun& operator=(const EditorRun&) = delete;

    TApplet& applet() { return *application; }
    QString filePath(const QString& name) const { return files.filePath(name); }
    // Every page but the help closed, and the blocks of closed pages freed.
    void closeAll();
    // After one open in a timed loop, out of the timing: fails the benchmark unless exactly that page was
    // opened, then closes it.
    void closeOpened(benchmark::State& state);
    // Marks the benchmark failed when the program showed a message or asked, and forgets what it showed.
    void failOnDialogs(benchmark::State& state);
    // The real progress (which stays hidden for work this short) in place of steps that do nothing.
    void useRealProgress(bool real);

private:
    class Answers;

    gui::GuiApplication app;
    QTemporaryDir files;
    QStringList shown;
    bool realProgress = false;
    std::unique_ptr<TApplet> application;
};
