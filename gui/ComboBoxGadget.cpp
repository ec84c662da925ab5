#include "gui/ComboBoxGadget.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "gui/ComboBoxAccessible.h"

namespace gui {

namespace {

// The application's style, but the list opens below the box as a list of a few rows with a scroll bar,
// never as a menu of every row: such a menu measures every row each time it opens.
class ListBelowStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returned) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* listBelowStyle()
{
    // One for all combo boxes, going with the application.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ListBelowStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

ComboBoxGadget::ComboBoxGadget(Gadget* parent, int style)
    : Gadget(GadgetKind::ComboBox, style, new QComboBox(parent->clientWidget()), parent)
{
    ComboBoxAccessible::install();
    comboBox()->setEditable(false);
    // A wheel turn over a combo box the user is not working with goes to what lies under it.
    comboBox()->setFocusPolicy(Qt::StrongFocus);
    comboBox()->installEventFilter(this);
    connect(comboBox(), &QComboBox::activated, this, [this](int index) {
        selected_ = index;
        emitEvent(GadgetAction, index);
    });
}

bool ComboBoxGadget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget() || event->type() != QEvent::Wheel || comboBox()->hasFocus())
        return false;
    // Not accepted: Qt hands it on to the parent widgets.
    event->ignore();
    return true;
}

QString ComboBoxGadget::GetText() const
{
    return comboBox()->currentText();
}

void ComboBoxGadget::SetAccessibleName(const QString& name)
{
    Gadget::SetAccessibleName(name);
    nameList();
}

int ComboBoxGadget::CountItems() const
{
    return list_ ? list_->rowCount() : Gadget::CountItems();
}

void ComboBoxGadget::ShowItemList(QAbstractItemModel* list)
{
    const QSignalBlocker quiet(comboBox());
    items_.clear();
    list_ = list;
    // Sized by the gadget: a size hint from the contents would measure every row of a long list.
    comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Before the popup is made: it takes its scroll bar from the style.
    comboBox()->setStyle(listBelowStyle());
    comboBox()->setModel(list);
    // The popup measures one row for all, and lays out only the rows it shows.
    if (auto* view = qobject_cast<QListView*>(comboBox()->view())) {
        view->setUniformItemSizes(true);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    nameList();
    selected_ = comboBox()->currentIndex();
}

void ComboBoxGadget::nameList()
{
    if (auto* list = comboBox()->findChild<QAbstractItemView*>())
        list->setAccessibleName(comboBox()->accessibleName());
}

void ComboBoxGadget::itemInserted(int index)
{
    {
        const QSignalBlocker quiet(comboBox());
        comboBox()->insertItem(index, QString());
    }
    showItem(index);
}

void ComboBoxGadget::itemChanged(int index)
{
    showItem(index);
}

void ComboBoxGadget::itemRemoved(int index)
{
    const QSignalBlocker quiet(comboBox());
    comboBox()->removeItem(index);
    selected_ = comboBox()->currentIndex();
}

void ComboBoxGadget::itemSelected(int index)
{
    const QSignalBlocker quiet(comboBox());
    comboBox()->setCurrentIndex(index);
}

void ComboBoxGadget::itemEnabledChanged(int index)
{
    if (auto* model = qobject_cast<QStandardItemModel*>(comboBox()->model()))
        model->item(index)->setEnabled(Item(index).enabled);
}

void ComboBoxGadget::iconStripChanged()
{
    for (int index = 0; index < CountItems(); ++index)
        comboBox()->setItemIcon(index, itemIcon(index));
}

QComboBox* ComboBoxGadget::comboBox() const
{
    return static_cast<QComboBox*>(widget());
}

void ComboBoxGadget::showItem(int index)
{
    const GadgetItem& item = Item(index);
    const QSignalBlocker quiet(comboBox());
    comboBox()->setItemText(index, item.text);
    comboBox()->setItemIcon(index, itemIcon(index));
    comboBox()->setItemData(index, displayTip(item.tip), Qt::ToolTipRole);
    itemEnabledChanged(index);
    // A combo box takes its first item as the current one by itself.
    selected_ = comboBox()->currentIndex();
}

} // namespace gui
