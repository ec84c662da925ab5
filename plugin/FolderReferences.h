#pragma once

#include <QString>
#include <QStringList>

class TPlugin;

// References to a name in plugin files that are not open: the other files of a mod's folder.
class FolderReferences
{
public:
    // The plugin files (".ini") of `folder`, not of its subfolders, that hold a value naming `name`
    // (ValueReferences), in the order of their names; the files of `skipped` (open already) are not read,
    // nor are files that cannot be read.
    static QStringList filesNaming(
        const QString& folder, const QString& name, const TPlugin& definitions, const QStringList& skipped);
};
