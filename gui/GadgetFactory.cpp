/*
 * Creates gadgets and brings them into the window tree. Most creators build a gadget under its
 * parent and hand it to GadgetFactory::place, which attaches, shapes and shows it, in that order.
 * Windows pass through place too but are shown by CreateWindow, while CreateToolbar bypasses place
 * and works on its window directly.
 */
#include "gui/GadgetFactory.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "gui/ButtonGadget.h"
#include "gui/ComboBoxGadget.h"
#include "gui/Gadget.h"
#include "gui/HtmlViewGadget.h"
#include "gui/IconStrip.h"
#include "gui/LabelGadget.h"
#include "gui/PanelGadget.h"
#include "gui/Pixmap.h"
#include "gui/SliderGadget.h"
#include "gui/TabberGadget.h"
#include "gui/TextFieldGadget.h"
#include "gui/TextViewGadget.h"
#include "gui/ToolbarGadget.h"
#include "gui/WindowGadget.h"

namespace gui {

Gadget* GadgetFactory::place(Gadget* gadget, int x, int y, int width, int height)
{
    // A window may have no parent, so parent_ is followed only for the other kinds, whose creators
    // have already turned away a null parent.
    if (gadget->kind() != GadgetKind::Window)
        gadget->parent_->addChild(gadget);
    gadget->SetShape(x, y, width, height);
    // A window stays unshown here so that CreateWindow can still honour WindowHidden.
    if (gadget->kind() != GadgetKind::Window)
        gadget->SetShow(true);
    return gadget;
}

Gadget* CreateWindow(const QString& title, int x, int y, int width, int height, Gadget* parent, int style)
{
    // Centring replaces the x and y passed in. With an available area at (0, 40) of 1920 by 1040,
    // an 800 by 600 window lands at x = 560 and y = 40 + 220 = 260. A window larger than the area
    // starts left of it or above it.
    if (style & WindowCenter) {
        const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
        x = desktop.x() + (desktop.width() - width) / 2;
        y = desktop.y() + (desktop.height() - height) / 2;
    }
    Gadget* const window = GadgetFactory::place(new WindowGadget(title, parent, style), x, y, width, height);
    if (!(style & WindowHidden))
        window->SetShow(true);
    return window;
}

Gadget* CreatePanel(int x, int y, int width, int height, Gadget* parent, int style, const QString& title)
{
    return parent ? GadgetFactory::place(new PanelGadget(parent, style, title), x, y, width, height)
                  : nullptr;
}

Gadget* CreateTabber(int x, int y, int width, int height, Gadget* parent, int style)
{
    return parent ? GadgetFactory::place(new TabberGadget(parent, style), x, y, width, height) : nullptr;
}

Gadget* CreateLabel(const QString& text, int x, int y, int width, int height, Gadget* parent, int style)
{
    return parent ? GadgetFactory::place(new LabelGadget(text, parent, style), x, y, width, height) : nullptr;
}

Gadget* CreateTextField(int x, int y, int width, int height, Gadget* parent, int style)
{
    return parent ? GadgetFactory::place(new TextFieldGadget(parent, style), x, y, width, height) : nullptr;
}

Gadget* CreateTextView(int x, int y, int width, int height, Gadget* parent, int style)
{
    return parent ? GadgetFactory::place(new TextViewGadget(parent, style), x, y, width, height) : nullptr;
}

Gadget* CreateComboBox(int x, int y, int width, int height, Gadget* parent, int style)
{
    return parent ? GadgetFactory::place(new ComboBoxGadget(parent, style), x, y, width, height) : nullptr;
}

Gadget* CreateButton(const QString& text, int x, int y, int width, int height, Gadget* parent, int style)
{
    return parent ? GadgetFactory::place(new ButtonGadget(text, parent, style), x, y, width, height)
                  : nullptr;
}

Gadget* CreateSlider(int x, int y, int width, int height, Gadget* parent, int style)
{
    if (!parent)
        return nullptr;
    // The direction is settled from the requested size before construction; equal sides give a
    // horizontal slider.
    const Qt::Orientation orientation = height > width ? Qt::Vertical : Qt::Horizontal;
    return GadgetFactory::place(new SliderGadget(parent, style, orientation), x, y, width, height);
}

Gadget* CreateHTMLView(int x, int y, int width, int height, Gadget* parent, int style)
{
    return parent ? GadgetFactory::place(new HtmlViewGadget(parent, style), x, y, width, height) : nullptr;
}

Gadget* CreateToolbar(const QString& source, int, int, int, int, Gadget* window, int style)
{
    // The cast gives null both for a null pointer and for a gadget that is not a window, so one
    // test covers both.
    auto* const owner = qobject_cast<WindowGadget*>(window);
    if (!owner)
        return nullptr;
    auto* const toolbar = new ToolbarGadget(owner, style);
    toolbar->SetShow(true);
    owner->toolbarChanged();
    if (!source.isEmpty()) {
        // The picture lives only for this statement; the strip copies its pixels and does not need
        // it afterwards. When loading fails the toolbar is still returned, without a strip.
        if (const std::unique_ptr<Pixmap> picture = Pixmap::LoadPixmap(source))
            toolbar->SetIconStrip(IconStrip::LoadIconStrip(*picture));
    }
    return toolbar;
}

} // namespace gui
