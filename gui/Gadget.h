#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "gui/Event.h"
#include "gui/GadgetItem.h"

class QAbstractItemModel;
class QWidget;

namespace gui {

class IconStrip;
class Pixmap;

enum class GadgetKind {
    Window,
    Panel,
    Tabber,
    Label,
    TextField,
    ComboBox,
    Button,
    Slider,
    HtmlView,
    Toolbar,
    TextView
};

// Edge codes of SetLayout.
enum EdgeLock : int { EdgeFree = 0, EdgeAligned = 1, EdgeRelative = 2 };

// A gadget is one control of the toolkit: a Qt widget plus what the program expects of it (a position in
// its parent's client area, edge locks, an item list, events). The gadget is a child object of its widget
// and goes when the widget goes; Free() deletes the widget with everything inside it.
//
// Every operation is offered on every gadget; an operation that does not apply to a kind does nothing
// (and a query answers 0, "" or -1).
class Gadget : public QObject
{
    Q_OBJECT
public:
    ~Gadget() override;

    GadgetKind kind() const { return kind_; }
    int style() const { return style_; }
    Gadget* parentGadget() const { return parent_; }
    QWidget* widget() const { return widget_; }
    // The widget that child gadgets are placed in; its size is the client area.
    QWidget* clientWidget() const { return client_; }

    // Geometry: position in the parent's client area, outer size.
    void SetShape(int x, int y, int width, int height);
    int GetXPos() const;
    int GetYPos() const;
    int GetWidth() const;
    int GetHeight() const;
    int ClientWidth() const;
    int ClientHeight() const;

    // Edge locks, one code per edge (EdgeLock). The distances to the parent's client area are taken now
    // and again whenever SetShape moves the gadget.
    void SetLayout(int left, int right, int top, int bottom);
    // Applies the edge locks against the parent's current client size.
    void DoLayout();

    void SetShow(bool show);
    bool IsShown() const;
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    virtual void SetText(const QString& text);
    virtual QString GetText() const;
    // Text field: the grey text shown while the field is empty.
    virtual void SetPlaceholder(const QString& text);
    // Text field: where the cursor stands, in characters from the start of the text.
    virtual int CursorPosition() const;
    virtual void SetCursorPosition(int position);
    // Text field: a small marker at the field's end that sends GadgetAction with data FieldLinkClicked when
    // clicked, as a link does; `text` is its tooltip and the name assistive technology reads for it, and
    // an empty text takes it away. It is no stop of the Tab key: the field's own keys do what it does.
    virtual void SetLink(const QString& text);
    // A short note below the gadget that goes by itself after `milliseconds`.
    void ShowHint(const QString& text, int milliseconds);
    // Text field: selects `length` characters from `start`.
    virtual void SelectText(int start, int length);
    void SetTooltip(const QString& tip);
    QString GetTooltip() const;
    // The name assistive technology reads for the gadget, such as the label of a text field.
    virtual void SetAccessibleName(const QString& name);

    // Item list (tabber, combo box, toolbar).
    virtual int CountItems() const;
    // An empty item for an index outside the list.
    const GadgetItem& Item(int index) const;
    Object* ItemExtra(int index) const;
    std::shared_ptr<Object> ItemExtraShared(int index) const;
    // An index outside 0 ... CountItems() appends. Flag GadgetItemDefault selects the new item.
    void InsertItem(int index, const QString& text, const QString& tip, int icon,
        std::shared_ptr<Object> extra, int flags);
    void SetItem(int index, const QString& text, const QString& tip, int icon, std::shared_ptr<Object> extra,
        int flags);
    void RemoveItem(int index);
    // Selects an item as the program's choice: no event is sent.
    void SelectGadgetItem(int index);
    int SelectedGadgetItem() const;
    void EnableGadgetItem(int index);
    void DisableGadgetItem(int index);
    bool GadgetItemEnabled(int index) const;
    // Combo box: shows the rows of `list` in place of items of its own, so that any number of combo boxes
    // show one list at the cost of one. CountItems, SelectGadgetItem and the index a pick sends count its
    // rows. The list outlives the gadget.
    virtual void ShowItemList(QAbstractItemModel* list);
    void SetIconStrip(std::shared_ptr<const IconStrip> strip);
    const IconStrip* iconStrip() const { return strip_.get(); }

    // Slider: the value runs from 0 to total - visible and the thumb covers visible / total of the track.
    virtual void SetRange(int visible, int total);
    virtual int SliderValue() const;
    virtual void SetSliderValue(int value);
    virtual int SliderVisible() const;
    virtual int SliderTotal() const;
    // Slider: an arrow click moves the value by `step`, a wheel notch by the desktop's wheel lines (3)
    // times `step`.
    virtual void SetSliderStep(int step);

    // HTML view: blanks of the address become "%20" (an anchor from "#" on is kept as it is).
    virtual void HtmlViewGo(const QString& url);
    virtual QString HtmlViewCurrentURL() const;

    // Toolbar: keyboard shortcuts that trigger an item exactly while the item is enabled.
    virtual void SetItemShortcut(int index, const QList<QKeySequence>& keys);

    // Window: the smallest outer size the user can give it.
    virtual void SetMinWindowSize(int width, int height);
    // Window: the picture the desktop shows for it (title bar, task bar, window switcher).
    virtual void SetWindowIcon(const Pixmap& picture);
    // Window: keys that send HotKeyHit with `data` from the window while the hot key is enabled (it is
    // from the start). A key of a hot key and of an enabled toolbar item at once triggers neither.
    virtual void SetHotKey(int data, const QList<QKeySequence>& keys);
    virtual void EnableHotKey(int data, bool enabled);
    // Window: true when an enabled hot key has `key`; such a key reaches no text field of the window.
    virtual bool ClaimsKey(const QKeySequence& key) const;

    // The Tab key's order, for a gadget made after its neighbours: it comes right after `previous`, or
    // right before `next`.
    void PlaceAfterInTabOrder(Gadget* previous);
    void PlaceBeforeInTabOrder(Gadget* next);

    // A point of the gadget (x, y from its top left corner) on the screen.
    QPoint ScreenPosition(int x, int y) const;

    // Gives the keyboard focus to the gadget (once its window is active).
    virtual void ActivateGadget();
    // True when the gadget, or a widget inside it, has the keyboard focus.
    bool HasFocus() const;
    // Keeps the widget inside the gadget that has the keyboard now, or none when the keyboard is elsewhere.
    void RememberFocus();
    // Gives the keyboard back to the widget kept by RememberFocus, with its caret and selection as they
    // were, if it is still inside the gadget and shown; false when there is none.
    bool RestoreFocus();

    // Deletes the gadget, its widget and everything on it. Pointers to it dangle afterwards.
    void Free();
    // Hides the gadget now and deletes it as Free does once the event loop runs again: for a gadget that
    // may be delivering an event of its own at this moment.
    void FreeLater();

protected:
    Gadget(GadgetKind kind, int style, QWidget* widget, Gadget* parent);

    // Concrete kinds set the widget that holds their children (default: the widget itself).
    void setClientWidget(QWidget* client) { client_ = client; }
    // Called after the outer size changed; kinds with an inner client widget place it here.
    virtual void placeClient();
    // The outer geometry in the parent's client area (a window: on the desktop, with its frame).
    virtual QRect outerGeometry() const;
    virtual void setOuterGeometry(const QRect& rect);
    // Places the client widget again and re-lays the children when the client area changed size.
    void updateClient();
    static bool inRange(int index, int count) { return index >= 0 && index < count; }
    // Tooltips are kept as given; Qt shows LF line breaks only.
    static QString displayTip(const QString& tip);
    // The icon of an item from the icon strip; null without strip or icon.
    QIcon itemIcon(int index) const;
    // Item list changes for the kinds that show items.
    virtual void itemInserted(int index);
    virtual void itemChanged(int index);
    virtual void itemRemoved(int index);
    virtual void itemSelected(int index);
    virtual void itemEnabledChanged(int index);
    virtual void iconStripChanged();

    // Lays out every child gadget by its edge locks; runs whenever the client area changed size.
    void layoutChildren();
    // The first live child gadget of a kind, or nullptr.
    Gadget* firstChild(GadgetKind kind) const;
    const std::vector<QPointer<Gadget>>& childGadgets() const { return children_; }
    // Sets the outer geometry without touching the layout reference; re-lays children when the client
    // area changed.
    void applyGeometry(const QRect& rect);
    void emitEvent(int id, int data, const QString& extra = {}, QPoint at = {});

    std::vector<GadgetItem> items_;
    int selected_ = -1;
    std::shared_ptr<const IconStrip> strip_;

private:
    int ownItemCount() const { return static_cast<int>(items_.size()); }
    void takeLayoutReference();
    void addChild(Gadget* child);
    void placeClientSince(QSize clientBefore);

    GadgetKind kind_;
    int style_;
    QWidget* widget_;
    QWidget* client_;
    QPointer<Gadget> parent_;
    std::vector<QPointer<Gadget>> children_;
    QString tip_;
    QPointer<QWidget> keptFocus_;
    int lock_[4] = {EdgeFree, EdgeFree, EdgeFree, EdgeFree};
    // The last geometry asked for by SetShape or the edge locks, before a negative size was clamped.
    QRect requested_;
    QRect reference_;
    QSize parentReference_;

    friend class GadgetFactory;
};

} // namespace gui
