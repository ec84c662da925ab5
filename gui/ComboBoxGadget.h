#pragma once

#include <QPointer>

#include "gui/Gadget.h"

class QAbstractItemModel;
class QComboBox;

namespace gui {

// A drop-down list that cannot be typed into. A pick by the user sends GadgetAction with the item index. It
// takes the wheel only while it has the keyboard focus. Assistive technology hears it by its accessible name,
// with the chosen item as its value (ComboBoxAccessible).
class ComboBoxGadget : public Gadget
{
    Q_OBJECT
public:
    ComboBoxGadget(Gadget* parent, int style);

    QString GetText() const override;
    // The box's name, and its list's.
    void SetAccessibleName(const QString& name) override;
    int CountItems() const override;
    void ShowItemList(QAbstractItemModel* list) override;

protected:
    void itemInserted(int index) override;
    void itemChanged(int index) override;
    void itemRemoved(int index) override;
    void itemSelected(int index) override;
    void itemEnabledChanged(int index) override;
    void iconStripChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* comboBox() const;
    void showItem(int index);
    // The list the user picks an item in goes by the box's name. Only once the list is made: making it
    // here would make it before ShowItemList gives it its style.
    void nameList();

    QPointer<QAbstractItemModel> list_;
};

} // namespace gui
