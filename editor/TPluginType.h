#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "gui/Object.h"
#include "plugin/FieldValues.h"

namespace gui {
class Gadget;
struct Event;
} // namespace gui

class TPluginGroup;
class TPluginTabGroup;
class TTextField;

// The form of one plugin type: a bordered viewport holding a column of rows, one per parameter of the
// type, with a vertical scroll bar at its right edge that moves the rows. The rows show the block's values
// of that type. A row is made when it comes near the view (the rows in view and a stretch above and below
// them, so that Tab and the scroll bar's steps find their rows made), or when the program asks for it,
// and goes again when the view is far away: a type of ten thousand parameters shows and scrolls as fast as
// one of ten.
class TPluginType : public gui::Object
{
public:
    static constexpr const char* nameFileString = FieldValues::nameKey;
    static constexpr const char* unnamedType = FieldValues::unnamed;
    static constexpr const char* noNameType = FieldValues::notNameable;
    static constexpr int sliderWidth = 18;

    TPluginType();
    ~TPluginType() override;

    static std::shared_ptr<TPluginType> Create(
        TPluginTabGroup* tab, const TPluginGroup* group, const FieldValues& values, int top);
    int generate(TPluginTabGroup* tab, const TPluginGroup* group, const FieldValues& values, int top);
    QString GetName() const;
    int OnEvent(const gui::Event& event);
    int OnResize();
    int SHOW();
    int HIDE();

    // The row of parameter `index`, made now if it was not.
    TTextField* row(int index);
    // Scrolls the form so that the row of parameter `index` is in full view, and returns it.
    TTextField* revealRow(int index);
    // The made rows show their values' texts again, after the values were changed.
    void showTexts();
    // The row of one value shows its change, when the row is made (TTextField::showChange).
    void showText(int index);

    TPluginTabGroup* tab = nullptr;
    const TPluginGroup* group = nullptr;
    gui::Gadget* viewPanel = nullptr;
    gui::Gadget* panel = nullptr;
    // One slot per parameter, null while its row is not made.
    std::vector<std::unique_ptr<TTextField>> textfields;
    gui::Gadget* slider = nullptr;
    TTextField* nameTF = nullptr;
    const FieldValues* values = nullptr;
    // The names of the blocks (AcrossPages::namesRevision) that the made rows' links were shown for.
    quint64 linksShown = 0;

private:
    // The field panel's width that the made rows were last laid out for.
    int rowsWidth = -1;

    void scrollTo(int offset);
    void makeRowsNearView();
    void releaseRowsFarFrom(int first, int last);
    // A row made after others takes its place between them in the Tab order.
    void placeInTabOrder(int index);
};
