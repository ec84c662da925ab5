#include <QApplication>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"

namespace {

gui::Gadget* window = nullptr;

// A tabber in the shown window gets `items` items, each put before the last one as a plugin page adds its
// blocks; then the strip is painted. Freeing it is not timed.
void BM_TabberInsert(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    for (auto _ : state) {
        gui::Gadget* tabber = gui::CreateTabber(2, 2, 596, 400, window, 0);
        tabber->InsertItem(0, QStringLiteral("Hinzufügen"), {}, -1, nullptr, gui::GadgetItemClickOnly);
        for (int i = 0; i < items; ++i) {
            tabber->InsertItem(tabber->CountItems() - 1, QStringLiteral("Gebäude %1").arg(i),
                QStringLiteral("Produktion"), -1, nullptr, 0);
        }
        tabber->SelectGadgetItem(items / 2);
        tabber->widget()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        tabber->Free();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TabberInsert)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Qt's own tab bar, hidden while it takes the items, as the program used it before: the reference.
void BM_QTabBarInsert(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto* bar = new QTabBar(window->clientWidget());
        bar->hide();
        for (int i = 0; i < items; ++i)
            bar->insertTab(bar->count(), QStringLiteral("Gebäude %1").arg(i));
        bar->show();
        bar->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        delete bar;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QTabBarInsert)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    window = gui::CreateWindow(QStringLiteral("bench"), 0, 0, 600, 500, nullptr, 0);
    // Linear growth: five times the items, at most 5.5 times the time.
    RatioReporter reporter({{"BM_TabberInsert/10000/real_time", "BM_TabberInsert/2000/real_time", 5.5}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    window->Free();
    return 0;
}
