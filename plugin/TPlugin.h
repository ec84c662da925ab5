#pragma once

#include <memory>
#include <vector>

#include <QHash>
#include <QString>

#include "plugin/TPluginGroup.h"
#include "plugin/TPluginParameter.h"

class QAbstractItemModel;
class QIODevice;
class TypeList;

namespace gui::files {
class TextReader;
} // namespace gui::files

// The parameter definitions: the top-level parameters (the header of a plugin file) and the plugin types,
// both in file order.
class TPlugin
{
public:
    // Null when the file cannot be read (missing, unreadable, not a regular file, too large for memory).
    static std::unique_ptr<TPlugin> Load(const QString& path);
    static std::unique_ptr<TPlugin> Load(QIODevice* device);

    TPlugin();
    ~TPlugin();
    TPlugin(const TPlugin&) = delete;
    TPlugin& operator=(const TPlugin&) = delete;

    int addParameter(std::unique_ptr<TPluginParameter> p);
    // Types are added only here, so that the lookups below and the type list know every one.
    int addGroup(std::unique_ptr<TPluginGroup> g);

    // The index of the first type named exactly `name`; -1 when there is none.
    int typeNamed(const QString& name) const;
    // The index of the first type whose name is `name` apart from letter case; -1 when there is none.
    int typeNamedInAnyCase(const QString& name) const;
    // The types' names, row i for type i, for the type choosers to share.
    QAbstractItemModel* typeList() const;

    std::vector<std::unique_ptr<TPluginParameter>> parameters;
    std::vector<std::unique_ptr<TPluginGroup>> groups;

private:
    // Each name, exactly and case-folded, to the first type that has it.
    QHash<QString, int> exactNames;
    QHash<QString, int> foldedNames;
    std::unique_ptr<TypeList> types;

    static std::unique_ptr<TPlugin> fromText(const gui::files::TextReader& text);
    static std::unique_ptr<TPlugin> build(const gui::files::TextReader& text);
};
