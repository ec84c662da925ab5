#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "gui/files/ShareStep.h"
#include "plugin/ValueSearch.h"

class PluginValues;
class TPlugin;

// References to a name in plugin files that are not open: the other files of a mod's folder.
class FolderReferences
{
public:
    // A file that names the name: its path, its values as a page would read them, and the places of the
    // values that name it (ValueReferences).
    using Found = std::function<void(
        const QString& path, const PluginValues& values, const std::vector<SearchHit>& places)>;

    // Hands each plugin file (".ini") of `folder`, not of its subfolders, that holds a value naming `name`
    // to `found`, in the order of their names. The files of `skipped` (open already) are not read, nor are
    // files that cannot be read. `step` is asked before each file and while it is read, with the share of
    // the folder's files done; false when it said stop, after `found` was given the files read before.
    static bool find(const QString& folder, const QString& name, const TPlugin& definitions,
        const QStringList& skipped, const Found& found, const gui::files::ShareStep& step = {});
};
