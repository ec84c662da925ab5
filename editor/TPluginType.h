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
// of that type.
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
        TPluginTabGroup* tab, const TPluginGroup* group, FieldValues& values, int top);
    int generate(TPluginTabGroup* tab, const TPluginGroup* group, FieldValues& values, int top);
    QString GetName() const;
    int OnEvent(const gui::Event& event);
    int OnResize();
    int SHOW();
    int HIDE();

    TPluginTabGroup* tab = nullptr;
    const TPluginGroup* group = nullptr;
    gui::Gadget* viewPanel = nullptr;
    gui::Gadget* panel = nullptr;
    std::vector<std::unique_ptr<TTextField>> textfields;
    gui::Gadget* slider = nullptr;
    TTextField* nameTF = nullptr;
    FieldValues* values = nullptr;
};
