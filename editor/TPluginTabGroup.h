#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "gui/Object.h"

namespace gui {
class Gadget;
class TextWriter;
struct Event;
} // namespace gui

class TPluginGroup;
class TPluginReader;
class TPluginTab;
class TPluginType;

// One page of a plugin page's inner tabber, standing for one block of the plugin file: a type chooser
// with a remove button above the form of the chosen type. The combo box items carry the forms; a form is
// built the first time its type is chosen, and kept, so its values survive choosing another type.
class TPluginTabGroup : public gui::Object, public std::enable_shared_from_this<TPluginTabGroup>
{
public:
    // The key of a block's type-name entry.
    static constexpr const char* pluginTypeKey = "plugintyp";

    static std::shared_ptr<TPluginTabGroup> Create(TPluginTab* tab);
    int generate(TPluginTab* tab);
    QString GetName();
    int getIcon() const;
    QString GetTip();
    // The chosen type's form, built on first use.
    TPluginType* currentPluginType();
    int remove();
    int selectPluginTypeByText(const QString& text);
    int updateTypes();
    int ReadIn(const TPluginReader& reader, int scope);
    int WriteToStream(gui::TextWriter& stream);
    int SelectItem(int index);
    int OnEvent(const gui::Event& event);
    int OnResize();
    int enableRemove();
    int disableRemove();
    int SHOW();
    int HIDE();
    // "Label: value" for every value of the chosen form that a reload would not give back unchanged.
    QStringList valuesNotReadBack();

    TPluginTab* tab = nullptr;
    gui::Gadget* panel = nullptr;
    gui::Gadget* lblCB = nullptr;
    gui::Gadget* comboBox = nullptr;
    gui::Gadget* cmdRemove = nullptr;
    int currentItem = 0;

private:
    const std::vector<std::unique_ptr<TPluginGroup>>& groups() const;
    // The form already built for item `index`, or null.
    TPluginType* builtForm(int index) const;
};
