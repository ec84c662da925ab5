/*
 * Groups the named blocks of all added files by type and name, and lists the groups that span more
 * than one file. add() appends a place to the group's entry in the found list, with a hash as the
 * index into it; conflicts() only reads, so it comes after the last add(). A place refers to its
 * file by its index in the list of shown paths.
 */
#include "check/ConflictCheck.h"

#include <algorithm>

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"

namespace {

QString quoted(const QString& text)
{
    return QStringLiteral("„") + text + QStringLiteral("“");
}

} // namespace

ConflictCheck::ConflictCheck(const TPlugin& definitions)
    : definitions(&definitions)
{ }

void ConflictCheck::add(const QString& shownPath, const TPluginReader& reader)
{
    const int file = static_cast<int>(files.size());
    files << shownPath;
    const int blocks = reader.CountScopes();
    // Block scopes count from 1; scope 0 is the header.
    for (int scope = 1; scope <= blocks; ++scope) {
        // A block of no known type is read as no type; one without a name parameter or with an empty
        // name defines nothing another block could clash with.
        BlockValues block(*definitions);
        if (!block.read(reader, scope))
            continue;
        const FieldValues& values = block.chosenValues();
        if (values.nameIndex() < 0 || values.value(values.nameIndex()).isEmpty())
            continue;
        const QString name = values.value(values.nameIndex());
        const int nameLine = reader.fieldLine(values.parameter(values.nameIndex()).loadName, scope);
        const int line
            = nameLine >= 0 ? nameLine : reader.fieldLine(QLatin1String(BlockValues::typeKey), scope);
        const QPair<int, QString> key(block.type(), name);
        auto at = byKey.constFind(key);
        if (at == byKey.constEnd()) {
            // The hash holds an index rather than a pointer, because found may move its entries as
            // it grows.
            at = byKey.insert(key, static_cast<int>(found.size()));
            found.push_back({block.type(), name, {}});
        }
        found[static_cast<size_t>(*at)].places.push_back({file, line + 1});
    }
}

QStringList ConflictCheck::conflicts() const
{
    QStringList printed;
    for (const Definition& definition : found) {
        const auto& places = definition.places;
        // An entry is created together with its first place, so places is never empty here.
        const int firstFile = places.front().file;
        // Files 0 and 0 are one mod repeating itself and are skipped; files 0, 0 and 1 are a
        // conflict, and all three places are listed.
        if (std::all_of(places.begin(), places.end(), [&](const Place& p) { return p.file == firstFile; }))
            continue;
        const QString what = definitions->groups[static_cast<size_t>(definition.type)]->groupName
            + QStringLiteral(" ") + quoted(definition.name);
        for (const Place& place : places) {
            QStringList others;
            for (const Place& other : places) {
                // Places are told apart by address, so a second place in the same file is named
                // too.
                if (&other != &place)
                    others << files[other.file] + QStringLiteral(":%1").arg(other.line + 1);
            }
            printed << files[place.file] + QStringLiteral(":%1: ").arg(place.line + 1) + what
                    + QStringLiteral(" ist auch definiert in ") + others.join(QStringLiteral(", "));
        }
    }
    return printed;
}
