/*
 * Checks where a child gadget ends up after its parent changes size. The result depends on the
 * edge codes given to SetLayout, on the shape last asked for through SetShape together with the
 * parent's size at that moment, and on the parent's present size. The table tests therefore size
 * the parent first, then place the child, set its codes and resize the parent. The later tests
 * carry the same rule through nested, hidden and tabbed containers.
 */
#include <algorithm>
#include <vector>

#include <QRect>
#include <QWidget>

#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "tests/gui/WindowFixture.h"

namespace {

QRect shape(const gui::Gadget* gadget)
{
    return QRect(gadget->GetXPos(), gadget->GetYPos(), gadget->GetWidth(), gadget->GetHeight());
}

struct LockCase
{
    // Edge codes, shown for a parent that grows from 200 to 400: 1 keeps the edge's distance in
    // pixels, 2 keeps its share of the parent's size (left 10 becomes 20, right 40 becomes 80),
    // and 0 lets the edge follow the other one at the old width. With both at 0 the centre keeps
    // its share: 25 becomes 50, so the left edge is at 35.
    int left, right, top, bottom;
    QSize parentSize;
    // A size that comes out negative is held at 0: with both sides locked in a parent 120 wide,
    // 120 - 10 - 160 = -50 gives a width of 0.
    QRect expected;
};

// A child at (10, 20) of 30 x 40 inside a 200 x 100 parent; the parent then takes `parentSize`.
const LockCase lockCases[] = {
    {1, 1, 1, 1, {400, 300}, {10, 20, 230, 240}},
    {1, 0, 1, 0, {400, 300}, {10, 20, 30, 40}},
    {0, 1, 0, 1, {400, 300}, {210, 220, 30, 40}},
    {0, 0, 0, 0, {400, 300}, {35, 100, 30, 40}},
    {2, 2, 2, 2, {400, 300}, {20, 60, 60, 120}},
    {2, 0, 2, 0, {400, 300}, {20, 60, 30, 40}},
    {0, 2, 0, 2, {400, 300}, {50, 140, 30, 40}},
    {1, 2, 1, 2, {400, 300}, {10, 20, 70, 160}},
    {2, 1, 2, 1, {400, 300}, {20, 60, 220, 200}},
    {1, 1, 0, 0, {120, 50}, {10, 0, 0, 40}},
    {0, 0, 1, 1, {120, 50}, {0, 20, 30, 0}},
};

class EdgeLockTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        parent = gui::CreatePanel(0, 0, 200, 100, window, gui::PanelPlain);
        child = gui::CreateLabel(QStringLiteral("child"), 10, 20, 30, 40, parent, 0);
    }

    gui::Gadget* parent = nullptr;
    gui::Gadget* child = nullptr;
};

TEST_F(EdgeLockTest, CodesFollowTheParentsClientArea)
{
    for (const LockCase& lock : lockCases) {
        SCOPED_TRACE(testing::Message() << lock.left << lock.right << lock.top << lock.bottom);
        // The parent is put back first because the child's SetShape takes its edge distances from
        // the parent's size at that moment.
        parent->SetShape(0, 0, 200, 100);
        child->SetShape(10, 20, 30, 40);
        child->SetLayout(lock.left, lock.right, lock.top, lock.bottom);
        parent->SetShape(0, 0, lock.parentSize.width(), lock.parentSize.height());
        EXPECT_EQ(shape(child), lock.expected);
    }
}

TEST_F(EdgeLockTest, NewGadgetHasEveryEdgeFree)
{
    parent->SetShape(0, 0, 400, 300);
    EXPECT_EQ(shape(child), QRect(35, 100, 30, 40));
}

TEST_F(EdgeLockTest, LayoutKeepsTheReferenceAndSetShapeRenewsIt)
{
    child->SetLayout(1, 1, 1, 1);
    parent->SetShape(0, 0, 20, 30);
    EXPECT_EQ(shape(child), QRect(10, 20, 0, 0));
    // Laying out again while squeezed must not take the empty shape as the reference: the right
    // distance would become 20 - 10 = 10, and the width at 200 would be 180 instead of 30.
    child->DoLayout();
    parent->SetShape(0, 0, 200, 100);
    EXPECT_EQ(shape(child), QRect(10, 20, 30, 40)) << "a squeezed layout must not become the reference";

    // Moving a gadget makes its new place the reference, as scrolling a form does.
    child->SetLayout(1, 1, 1, 0);
    child->SetShape(10, -40, 30, 40);
    // The right distance was renewed as 200 - 40 = 160, so the width becomes 300 - 10 - 160 = 130.
    parent->SetShape(0, 0, 300, 200);
    EXPECT_EQ(shape(child), QRect(10, -40, 130, 40));
}

// A gadget asked for with a negative size (a form too tall for its window) shows nothing, but keeps the
// distances of its edges: once the parent is big enough it lies where it was asked to.
TEST_F(EdgeLockTest, NegativeRequestedSizeKeepsTheMargins)
{
    struct Case
    {
        QRect requested;
        std::vector<QSize> parentSizes; // the last one is checked
        QRect expected;
    };
    const Case cases[] = {
        {{10, 20, 30, -15}, {{200, 150}}, {10, 20, 30, 35}},
        {{10, 20, -50, 40}, {{300, 100}}, {10, 20, 50, 40}},
        {{10, 20, 30, -15}, {{200, 110}}, {10, 20, 30, 0}},
        {{10, 20, 30, -15}, {{200, 110}, {200, 90}, {200, 150}}, {10, 20, 30, 35}},
        {{10, 20, -50, -15}, {{150, 80}, {300, 150}}, {10, 20, 50, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested.width() << " x " << c.requested.height());
        parent->SetShape(0, 0, 200, 100);
        child->SetShape(c.requested.x(), c.requested.y(), c.requested.width(), c.requested.height());
        EXPECT_EQ(child->GetWidth(), std::max(0, c.requested.width()));
        EXPECT_EQ(child->GetHeight(), std::max(0, c.requested.height()));
        // SetLayout has to work from the requested size, not the shown one. A height of -15 at y
        // 20 puts the bottom edge 95 above the end of a parent 100 high, so at 150 the height is
        // 150 - 20 - 95 = 35; counted from the shown height of 0 it would be 50.
        child->SetLayout(1, 1, 1, 1);
        for (const QSize size : c.parentSizes)
            parent->SetShape(0, 0, size.width(), size.height());
        EXPECT_EQ(shape(child), c.expected);
    }
}

TEST_F(EdgeLockTest, DoLayoutAppliesTheRuleAgainstTheCurrentParentSize)
{
    child->SetLayout(1, 1, 1, 0);
    // The parent's widget grows behind the layout's back; DoLayout catches up.
    parent->widget()->resize(260, 100);
    EXPECT_EQ(shape(child), QRect(10, 20, 30, 40));
    // The right distance is still 160, so the width becomes 260 - 10 - 160 = 90.
    child->DoLayout();
    EXPECT_EQ(shape(child), QRect(10, 20, 90, 40));
}

TEST_F(EdgeLockTest, NestedContainersAndHiddenChildrenAreRelaid)
{
    gui::Gadget* outer = gui::CreatePanel(
        5, 5, window->ClientWidth() - 10, window->ClientHeight() - 10, window, gui::PanelPlain);
    outer->SetLayout(1, 1, 1, 1);
    gui::Gadget* bordered
        = gui::CreatePanel(0, 0, outer->ClientWidth(), outer->ClientHeight(), outer, gui::PanelBorder);
    bordered->SetLayout(1, 1, 1, 1);
    gui::Gadget* tabber = gui::CreateTabber(0, 0, bordered->ClientWidth(), 100, bordered, 0);
    tabber->SetLayout(1, 1, 1, 0);
    gui::Gadget* page = gui::CreatePanel(0, 0, tabber->ClientWidth(), tabber->ClientHeight(), tabber, 0);
    page->SetLayout(1, 1, 1, 1);
    gui::Gadget* field = gui::CreateTextField(2, 2, page->ClientWidth() - 4, 20, page, 0);
    field->SetLayout(1, 1, 1, 0);
    const int fieldWidth = field->GetWidth();
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout inside
    // this panel cannot wait for that event.
    bordered->SetShow(false);

    window->widget()->resize(window->widget()->width() + 100, window->widget()->height());

    EXPECT_EQ(field->GetWidth(), fieldWidth + 100);
    EXPECT_EQ(field->GetXPos(), 2);
    EXPECT_EQ(page->GetWidth(), tabber->ClientWidth());
}

TEST_F(EdgeLockTest, EverySizeChangeOfAClientAreaRelaysItsChildren)
{
    gui::Gadget* tabber = gui::CreateTabber(0, 0, 300, 200, window, 0);
    gui::Gadget* page = gui::CreatePanel(0, 0, tabber->ClientWidth(), tabber->ClientHeight(), tabber, 0);
    page->SetLayout(1, 1, 1, 1);
    const int clientHeight = tabber->ClientHeight();

    tabber->InsertItem(0, QStringLiteral("first"), {}, -1, nullptr, 0);
    EXPECT_EQ(tabber->ClientHeight(), clientHeight) << "the strip keeps its height when items arrive";

    // The page starts as large as the client area, so its margins are 0 and it must match that
    // area again after the resize.
    tabber->SetShape(0, 0, 250, 150);
    EXPECT_EQ(shape(page), QRect(0, 0, tabber->ClientWidth(), tabber->ClientHeight()));
    EXPECT_EQ(tabber->ClientWidth(), 250);
}

} // namespace
