#include "plugin/FolderReferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "plugin/PluginValues.h"
#include "plugin/TPluginReader.h"
#include "plugin/ValueReferences.h"

QStringList FolderReferences::filesNaming(
    const QString& folder, const QString& name, const TPlugin& definitions, const QStringList& skipped)
{
    QSet<QString> open;
    for (const QString& path : skipped)
        open.insert(QFileInfo(path).canonicalFilePath());
    QStringList naming;
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.ini")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (open.contains(file.canonicalFilePath()))
            continue;
        const std::unique_ptr<TPluginReader> reader = TPluginReader::read(file.filePath());
        if (!reader || reader->looksBinary())
            continue;
        PluginValues values(definitions);
        values.read(*reader);
        if (!ValueReferences::valuesNaming(values, name).empty())
            naming << file.filePath();
    }
    return naming;
}
