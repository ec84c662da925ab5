#include "plugin/FolderReferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "plugin/PluginValues.h"
#include "plugin/TPluginReader.h"
#include "plugin/ValueReferences.h"

void FolderReferences::find(const QString& folder, const QString& name, const TPlugin& definitions,
    const QStringList& skipped, const Found& found)
{
    QSet<QString> open;
    for (const QString& path : skipped)
        open.insert(QFileInfo(path).canonicalFilePath());
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.ini")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (open.contains(file.canonicalFilePath()))
            continue;
        const std::unique_ptr<TPluginReader> reader = TPluginReader::read(file.filePath());
        if (!reader || reader->looksBinary())
            continue;
        // Read as a page reads it, so that the places are those of the page that opens it: blocks of an
        // unknown type are kept whole and hold no values.
        PluginValues values(definitions);
        values.read(*reader);
        const std::vector<SearchHit> places = ValueReferences::valuesNaming(values, name);
        if (!places.empty())
            found(file.filePath(), values, places);
    }
}
