#include "plugin/FolderReferences.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "plugin/PluginValues.h"
#include "plugin/TPluginReader.h"
#include "plugin/ValueReferences.h"

namespace {

// The share of a file's part that reading its text ends at, and reading its blocks; the rest is the check
// of what is left over.
constexpr int readShare = 500;
constexpr int blocksShare = 800;

} // namespace

bool FolderReferences::find(const QString& folder, const QString& name, const TPlugin& definitions,
    const QStringList& skipped, const Found& found, const gui::files::ShareStep& step)
{
    QSet<QString> open;
    for (const QString& path : skipped)
        open.insert(QFileInfo(path).canonicalFilePath());
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.ini")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // A file that cannot be read is passed over; a stop ends the search. Reading says neither apart.
    bool stopped = false;
    const gui::files::ShareStep asked = [&](int permille) {
        stopped = step && !step(permille);
        return !stopped;
    };
    const auto total = static_cast<int>(files.size());
    for (int index = 0; index < total; ++index) {
        const QFileInfo& file = files[index];
        // Each file has an equal part of the whole, whatever its size: the folder is not measured first.
        const gui::files::ShareStep fileStep
            = gui::files::partOf(asked, 1000 * index / total, 1000 * (index + 1) / total);
        if (!fileStep(0))
            return false;
        if (open.contains(file.canonicalFilePath()))
            continue;
        const std::unique_ptr<TPluginReader> reader
            = TPluginReader::read(file.filePath(), gui::files::partOf(fileStep, 0, readShare));
        if (stopped)
            return false;
        if (!reader || reader->looksBinary())
            continue;
        // Read as a page reads it, so that the places are those of the page that opens it: blocks of an
        // unknown type are kept whole and hold no values.
        PluginValues values(definitions);
        const gui::files::ShareStep blocksStep = gui::files::partOf(fileStep, readShare, blocksShare);
        const int blocks = std::max(reader->CountScopes(), 1);
        values.read(
            *reader, [&](int done) { return gui::files::goOnWith(blocksStep, done, blocks); },
            gui::files::partOf(fileStep, blocksShare, 1000));
        if (stopped)
            return false;
        const std::vector<SearchHit> places = ValueReferences::valuesNaming(values, name);
        if (!places.empty())
            found(file.filePath(), values, places);
    }
    return true;
}
