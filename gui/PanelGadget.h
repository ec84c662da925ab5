#pragma once

#include "gui/Gadget.h"

namespace gui {

// A plain panel, a panel with a thin border, or a group box showing its title on the top edge. A wheel
// turn over a panel that holds a scroll bar moves that bar.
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
    static QWidget* makeWidget(Gadget* parent, int style, const QString& title);
    int groupTitleHeight() const;

    QString title_;
};

} // namespace gui
