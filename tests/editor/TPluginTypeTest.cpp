#include <QScrollBar>

#include "EditorFixture.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Event.h"
#include "gui/EventQueue.h"
#include "gui/Gadget.h"
#include "gui/GadgetFactory.h"
#include "plugin/TPlugin.h"

namespace {

QRect shape(const gui::Gadget* gadget)
{
    return {gadget->GetXPos(), gadget->GetYPos(), gadget->GetWidth(), gadget->GetHeight()};
}

// The lines of a definition file with one group "Typ" of `count` parameters "P0" ... keyed "k0" ...
QStringList groupOf(int count)
{
    QStringList lines {">Typ"};
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("P%1").arg(i) << QStringLiteral("k%1").arg(i) << QStringLiteral("k%1").arg(i)
              << "";
    return lines << "<";
}

class TPluginTypeTest : public EditorFixture
{
protected:
    TPluginType* formOf(const std::shared_ptr<TPluginTab>& page)
    {
        return page->CurrentTabGroup()->currentPluginType();
    }
};

TEST_F(TPluginTypeTest, BuildsViewportScrollBarAndRows)
{
    define(groupOf(10));
    const auto page = newPage();
    const auto group = page->CurrentTabGroup();
    TPluginType* form = group->currentPluginType();
    const int pageWidth = group->panel->ClientWidth();
    const int pageHeight = group->panel->ClientHeight();

    EXPECT_EQ(form->viewPanel->parentGadget(), group->panel);
    EXPECT_EQ(form->viewPanel->style(), gui::PanelBorder);
    EXPECT_EQ(shape(form->viewPanel), QRect(2, 27, pageWidth - 4, pageHeight - 31));
    const int viewWidth = form->viewPanel->ClientWidth();
    EXPECT_EQ(shape(form->slider),
        QRect(viewWidth - TPluginType::sliderWidth, 0, TPluginType::sliderWidth,
            form->viewPanel->ClientHeight()));
    EXPECT_EQ(shape(form->panel), QRect(0, 0, viewWidth - TPluginType::sliderWidth, 255));

    ASSERT_EQ(form->textfields.size(), 10u);
    const int rowWidth = form->panel->ClientWidth() - 4;
    for (int i = 0; i < 10; ++i) {
        const TTextField& row = *form->textfields[static_cast<size_t>(i)];
        EXPECT_EQ(row.param, group->tab->app->plugin->groups[0]->parameters[static_cast<size_t>(i)].get());
        EXPECT_EQ(row.lblField->parentGadget(), form->panel);
        EXPECT_EQ(shape(row.lblField), QRect(2, 2 + 25 * i, 100, 20));
        EXPECT_EQ(shape(row.txtField), QRect(102, 2 + 25 * i, rowWidth - 100, 20));
    }
}

TEST_F(TPluginTypeTest, NamesItsPageByTheRowLoadedAsName)
{
    const struct
    {
        const char* what;
        QStringList members; // records of four lines
        int typedRow; // -1: nothing typed
        QString typed;
        QString name;
    } cases[] = {
        {"no name row", {"A", "a", "a", "x"}, 0, "Mine", "<not nameable>"},
        {"empty without default", {"N", "name", "name", ""}, -1, "", "<unnamed>"},
        {"empty with default", {"N", "name", "name", "abc"}, -1, "", "abc"},
        {"typed", {"N", "name", "name", "abc"}, 0, "Mine", "Mine"},
        {"other case", {"N", "Name", "name", "abc"}, -1, "", "<not nameable>"},
        {"trailing blank", {"N", "name ", "name", "abc"}, -1, "", "<not nameable>"},
        {"later match wins", {"N1", "name", "n1", "erster", "N2", "name", "n2", "zweiter"}, -1, "",
            "zweiter"},
    };
    for (const auto& c : cases) {
        define(QStringList {">Typ"} + c.members + QStringList {"<"});
        const auto page = newPage();
        TPluginType* form = formOf(page);
        if (c.typedRow >= 0)
            typeInto(form->textfields[static_cast<size_t>(c.typedRow)]->txtField, c.typed);
        EXPECT_EQ(form->GetName(), c.name) << c.what;
    }
}

TEST_F(TPluginTypeTest, EmptyGroupHasAFivePixelPanelAndNoScrolling)
{
    define({">Leer", "<"});
    const auto page = newPage();
    TPluginType* form = formOf(page);
    EXPECT_TRUE(form->textfields.empty());
    EXPECT_EQ(form->panel->GetHeight(), 5);
    EXPECT_FALSE(form->slider->IsEnabled());
    EXPECT_EQ(form->GetName(), "<not nameable>");
}

TEST_F(TPluginTypeTest, ScrollRangeFollowsTheViewportHeight)
{
    define(groupOf(10));
    const auto page = newPage();
    TPluginType* form = formOf(page);
    const int fieldsHeight = form->panel->GetHeight();

    // Exactly as high as the viewport: nothing to scroll.
    resizeWindow(0, fieldsHeight - form->viewPanel->GetHeight());
    ASSERT_EQ(form->viewPanel->GetHeight(), fieldsHeight);
    EXPECT_FALSE(form->slider->IsEnabled());
    EXPECT_EQ(form->slider->SliderVisible(), 1);
    EXPECT_EQ(form->slider->SliderTotal(), 1);

    // One pixel more than the viewport: the values 0 and 1.
    resizeWindow(0, -1);
    ASSERT_EQ(form->viewPanel->GetHeight(), fieldsHeight - 1);
    EXPECT_TRUE(form->slider->IsEnabled());
    EXPECT_EQ(form->slider->SliderVisible(), fieldsHeight - 1);
    EXPECT_EQ(form->slider->SliderTotal(), fieldsHeight);
    auto* bar = qobject_cast<QScrollBar*>(form->slider->widget());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 1);
    EXPECT_EQ(form->panel->GetYPos(), 0) << "a new range does not scroll";
}

TEST_F(TPluginTypeTest, ScrollBarMovesTheFieldPanel)
{
    define(groupOf(40));
    const auto page = newPage();
    TPluginType* form = formOf(page);
    const QRect before = shape(form->panel);

    form->OnEvent(event(gui::GadgetAction, form->slider, 40));
    EXPECT_EQ(shape(form->panel), before.translated(0, -40));

    form->OnEvent(event(gui::GadgetAction, form->textfields[0]->txtField, 7));
    EXPECT_EQ(shape(form->panel), before.translated(0, -40)) << "other sources do not scroll";

    // The user's click into the track, through the application's event dispatch.
    auto* bar = qobject_cast<QScrollBar*>(form->slider->widget());
    ASSERT_TRUE(bar);
    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(form->panel->GetYPos(), -bar->value());

    // The scrolled offset stays when the window is resized.
    const int offset = form->panel->GetYPos();
    resizeWindow(30, 20);
    EXPECT_EQ(form->panel->GetYPos(), offset);
    EXPECT_EQ(form->panel->GetWidth(), before.width() + 30);
}

} // namespace
