#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "gui/Object.h"

namespace gui {
class Gadget;
class TextWriter;
} // namespace gui

class TPluginParameter;
class TPluginReader;

// One form row: a label and a one-line text field bound to one parameter. The text field's text is the
// value; an empty text stands for the parameter's default value, in both directions.
class TTextField : public gui::Object
{
public:
    static std::unique_ptr<TTextField> Create(int x, int y, int labelWidth, int rowWidth, int rowHeight,
        gui::Gadget* parent, const TPluginParameter* param);
    // The key line that stands before a value in a plugin file.
    static QString keyLine(const QString& key);
    // "Label: value" for every row of a column (the rows of one scope of the file) whose value a reload
    // would not give back unchanged.
    static QStringList valuesNotReadBack(const std::vector<std::unique_ptr<TTextField>>& column);

    virtual void generate(int x, int y, int labelWidth, int rowWidth, int rowHeight, gui::Gadget* parent,
        const TPluginParameter* param);
    virtual QString GetTooltip() const;
    virtual void SetValue(const QString& value);
    virtual QString getValue() const;
    virtual void fromReader(const TPluginReader& reader, int scope);
    virtual void WriteToStream(gui::TextWriter& stream) const;
    virtual void OnResize();

    gui::Gadget* lblField = nullptr;
    gui::Gadget* txtField = nullptr;
    const TPluginParameter* param = nullptr;

private:
    QString orDefault(const QString& value) const;
    bool readsBack(const std::vector<std::unique_ptr<TTextField>>& column) const;
};
