#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "plugin/TPluginGroup.h"
#include "plugin/TPluginParameter.h"

class QIODevice;

namespace gui {
class TextReader;
}

// The parameter definitions: the top-level parameters (the header of a plugin file) and the plugin types,
// both in file order.
class TPlugin
{
public:
    // Null when the file cannot be read (missing, unreadable, not a regular file, too large for memory).
    static std::unique_ptr<TPlugin> Load(const QString& path);
    static std::unique_ptr<TPlugin> Load(QIODevice* device);

    int addParameter(std::unique_ptr<TPluginParameter> p);
    int addGroup(std::unique_ptr<TPluginGroup> g);

    std::vector<std::unique_ptr<TPluginParameter>> parameters;
    std::vector<std::unique_ptr<TPluginGroup>> groups;

private:
    static std::unique_ptr<TPlugin> fromText(const gui::TextReader& text);
    static std::unique_ptr<TPlugin> build(const gui::TextReader& text);
};
