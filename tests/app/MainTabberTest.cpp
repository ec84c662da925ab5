/*
 * Runs a started applet with a help page and three counting pages, and checks that tabs, current
 * item, shown panel and toolbar stay in step. The fixture adds the pages one by one and selects
 * each; the tests then change the selection through SelectItem, removeTab or sent events and read
 * the applet's state back. Item 0 is the help page, so pages[i] starts out at item i + 1. Calls
 * that reach a page show up in its counters.
 */
#include <QPointer>
#include <QWidget>

#include "AppFixture.h"
#include "app/TTab.h"
#include "gui/Event.h"
#include "gui/Gadget.h"

namespace {

// A page that counts what the application asks of it.
class CountingTab : public TTab
{
public:
    explicit CountingTab(QString name)
        : name_(std::move(name))
    { }
    int getIcon() const override { return 7; }
    QString GetName() const override { return name_; }
    QString getTip() const override { return "tip " + name_; }
    ToolbarConfig getToolbarConfig() const override { return {1, 1, 1, 1, 1, 1}; }
    int OnEvent(const gui::Event&) override { return ++events; }
    int OnResize() override { return ++resizes; }

    int events = 0;
    int resizes = 0;

private:
    QString name_;
};

} // namespace

class MainTabberTest : public AppFixture
{
protected:
    // The help page and the counting pages A, B, C; C is current as after the new-file command.
    void SetUp() override
    {
        start();
        for (const char* name : {"A", "B", "C"}) {
            auto page = std::make_shared<CountingTab>(name);
            page->allocPanel(applet.get());
            pages.push_back(page);
            applet->tabs.push_back(page);
            applet->rebuildTabber();
            // The item just added is the last one, so A, B and C are selected in turn as items 1,
            // 2 and 3.
            applet->SelectItem(applet->tabber->CountItems() - 1, nullptr);
            applet->updateTabber();
        }
    }

    // Shares ownership with applet->tabs, so a page taken out of the applet stays alive and can
    // still be passed to it.
    std::vector<std::shared_ptr<CountingTab>> pages;
};

TEST_F(MainTabberTest, NewPagesGetTabsAtTheRightAndOnlyTheCurrentPanelIsShown)
{
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "A", "B", "C"}));
    EXPECT_EQ(applet->currentItem, 3);
    EXPECT_EQ(applet->tabber->SelectedGadgetItem(), 3);
    EXPECT_EQ(applet->currentTab(), pages[2].get());
    for (size_t i = 0; i < applet->tabs.size(); ++i)
        EXPECT_EQ(applet->tabs[i]->panel->IsShown(), i == 3) << i;
    EXPECT_EQ(applet->tabber->Item(2).tip, "tip B");
    EXPECT_EQ(applet->tabber->Item(2).icon, 7);
}

TEST_F(MainTabberTest, SelectItemPrefersTheItemOfAGivenPage)
{
    const auto stray = std::make_shared<CountingTab>("stray");
    struct Case
    {
        int index;
        TTab* page;
        int current;
    };
    // The rows build on each other: the selection goes from 3 to 2, then to 1, and the last two
    // rows must leave it there.
    const Case cases[] = {
        {3, pages[1].get(), 2}, // the page's item wins over the index
        {1, stray.get(), 1}, // a page attached to no item: the index
        {-1, nullptr, 1}, // nothing
        {-1, pages[0].get(), 1},
    };
    for (const Case& c : cases) {
        applet->SelectItem(c.index, c.page);
        EXPECT_EQ(applet->currentItem, c.current);
        EXPECT_EQ(applet->tabber->SelectedGadgetItem(), c.current);
    }
}

TEST_F(MainTabberTest, RemovingAPageMakesItsLeftNeighbourCurrentAndFreesItsPanel)
{
    // The fixture still holds the page, so a null pointer afterwards shows that removeTab itself
    // destroyed the panel's widget.
    QPointer<QWidget> panel = pages[2]->panel->widget();
    EXPECT_EQ(applet->removeTab(pages[2].get()), 1);
    EXPECT_TRUE(panel.isNull());
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "A", "B"}));
    EXPECT_EQ(applet->currentItem, 2);
    EXPECT_TRUE(pages[1]->panel->IsShown());

    EXPECT_EQ(applet->removeTab(pages[2].get()), 0);
    EXPECT_EQ(applet->tabs.size(), 3u);

    // B, at item 2, is current here, not A; still the selection goes to the left neighbour of the
    // removed item 1, which is item 0.
    EXPECT_EQ(applet->removeTab(pages[0].get()), 1);
    EXPECT_EQ(tabNames(), QStringList({"Hilfe", "B"}));
    EXPECT_EQ(applet->currentItem, 0);
    EXPECT_EQ(applet->tabs[1].get(), pages[1].get());
    EXPECT_TRUE(applet->tabs[0]->panel->IsShown());
    // Counting pages ask for 1 in all six places, so the zeros show that the toolbar now follows
    // the help page.
    EXPECT_EQ(toolbarStates(), QList<int>({1, 1, 0, 0, 0, 1}));
}

TEST_F(MainTabberTest, TabberEventsChooseThePageNamedByTheirData)
{
    // Selecting the page in SetUp may already have counted resizes.
    pages[0]->resizes = 0;
    send(gui::GadgetAction, applet->tabber, 1);
    EXPECT_EQ(applet->currentItem, 1);
    EXPECT_TRUE(pages[0]->panel->IsShown());
    EXPECT_FALSE(pages[2]->panel->IsShown());
    EXPECT_EQ(pages[0]->resizes, 1);

    // Valid items are 0 to 3, so 4 is the first index past the end.
    for (const int outside : {-1, 4, 99}) {
        send(gui::GadgetMenu, applet->tabber, outside);
        EXPECT_EQ(applet->currentItem, 1);
    }
    send(gui::GadgetMenu, applet->tabber, 0);
    EXPECT_EQ(applet->currentItem, 0);
    EXPECT_EQ(toolbarStates(), QList<int>({1, 1, 0, 0, 0, 1}));
}

TEST_F(MainTabberTest, OnlyTheCurrentPageGetsEventsAndResizes)
{
    for (const auto& page : pages)
        page->resizes = page->events = 0;
    send(gui::WindowSize, applet->Window);
    send(gui::GadgetAction, nullptr, 5);
    // The event comes from A's panel, yet it must go to C, the current page.
    send(gui::GadgetDone, pages[0]->panel);
    EXPECT_EQ(pages[2]->resizes, 1);
    EXPECT_EQ(pages[2]->events, 2);
    EXPECT_EQ(pages[0]->resizes + pages[0]->events + pages[1]->resizes + pages[1]->events, 0);

    QWidget* window = applet->Window->widget();
    // Resizes the real widget instead of sending an event; C's count must rise by exactly one,
    // from 1 to 2.
    window->resize(window->width() + 40, window->height() + 30);
    EXPECT_EQ(pages[2]->resizes, 2);
    EXPECT_EQ(pages[2]->panel->GetWidth(), applet->tabber->ClientWidth());
    EXPECT_EQ(pages[2]->panel->GetHeight(), applet->tabber->ClientHeight());
    EXPECT_EQ(pages[0]->resizes, 0);
}
