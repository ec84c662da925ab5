#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "gui/Object.h"

namespace gui {
class Gadget;
struct Event;
} // namespace gui
namespace gui::files {
class TextWriter;
} // namespace gui::files

class BlockValues;
class TPluginGroup;
class TPluginReader;
class TPluginTab;
class TPluginType;

// One page of a plugin page's inner tabber, standing for one block of the plugin file: a type chooser
// with a remove button above the form of the chosen type. A block of no known type shows its lines,
// read-only, and offers to read them as the type whose name differs only in letter case. The block's values
// live in its model; the page's gadgets are built the first time it is shown, and a form the first time its
// type is chosen while shown. The type chooser shows the definitions' one list of type names, shared by
// every page; the page keeps the forms built so far.
class TPluginTabGroup : public gui::Object, public std::enable_shared_from_this<TPluginTabGroup>
{
public:
    // A page for `block` without gadgets yet.
    static std::shared_ptr<TPluginTabGroup> Create(TPluginTab* tab, std::shared_ptr<BlockValues> block);
    // Builds the gadgets, hidden; SHOW runs it the first time.
    int generate();
    QString GetName() const;
    int getIcon() const;
    QString GetTip() const;
    // The chosen type's form, built on first use.
    TPluginType* currentPluginType();
    int remove();
    int selectPluginTypeByText(const QString& text);
    int updateTypes();
    int ReadIn(const TPluginReader& reader, int scope);
    int WriteToStream(gui::files::TextWriter& stream) const;
    int SelectItem(int index);
    int OnEvent(const gui::Event& event);
    int OnResize();
    int enableRemove();
    int disableRemove();
    int SHOW();
    int HIDE();

    // The gadgets follow the block after a change of its values: the type shown, one field's text.
    void showType();
    void showField(int type, int parameter);
    // Gives the keyboard to a field of the chosen type's form, building the form if needed, and selects
    // `length` characters of it from `start`; a negative `start` leaves the caret where it stands.
    void revealField(int parameter, int start = -1, int length = 0);
    // The page left the inner tabber: its gadgets go.
    void release();
    // The form already built for type `index`, or null.
    TPluginType* builtForm(int index) const;

    TPluginTab* tab = nullptr;
    std::shared_ptr<BlockValues> block;
    gui::Gadget* panel = nullptr;
    gui::Gadget* lblCB = nullptr;
    gui::Gadget* comboBox = nullptr;
    gui::Gadget* cmdRemove = nullptr;
    // Only for a block of no known type: its type as written, the button that reads it as the type
    // matching that name apart from letter case (when there is one), its lines.
    gui::Gadget* lblType = nullptr;
    gui::Gadget* cmdReadAs = nullptr;
    gui::Gadget* txtLines = nullptr;
    int currentItem = 0;

private:
    const std::vector<std::unique_ptr<TPluginGroup>>& groups() const;
    // The gadgets, when built, show type `index`: the type the block has now.
    void choose(int index);
    // The built forms show the block's values again.
    void showValues();
    void applyRemovable();
    // The gadgets below the type row of a block of no known type.
    void generateKept(int width);
    // The block of no known type is read as the type matching its name apart from letter case, after
    // asking when that would drop some of its lines.
    void readAsMatchingType();

    bool removable = false;
    // Type index and form, for the types shown so far; usually one.
    std::vector<std::pair<int, std::shared_ptr<TPluginType>>> forms;
};
