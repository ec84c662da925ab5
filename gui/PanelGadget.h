#pragma once

#include "gui/Gadget.h"

namespace gui {

// A plain panel, a panel with a thin border, or a group box showing its title on the top edge.
//
// A panel that holds a vertical scroll bar is taken as a view of content scrolled by that bar, the bar's
// value counting the pixels scrolled out at the top: a wheel turn over it moves the bar, and when the
// keyboard focus moves to a widget that the view shows only in part, the bar moves (as if by the user) so
// that the widget is in full view. A wheel turn over a panel without a bar moves the bar of the first shown
// panel inside it that has one.
class PanelGadget : public Gadget
{
    Q_OBJECT
public:
    static constexpr int borderWidth = 1;
    static constexpr int groupMargin = 4;

    PanelGadget(Gadget* parent, int style, const QString& title);

    void SetText(const QString& text) override;
    QString GetText() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeClient() override;

private:
    static void watchFocus();
    static void revealFocus(QWidget* focused);
    void reveal(QWidget* focused);
    static QWidget* makeWidget(Gadget* parent, int style, const QString& title);
    int groupTitleHeight() const;
    Gadget* wheelTarget() const;

    QString title_;
};

} // namespace gui
