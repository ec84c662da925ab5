/*
 * Computes new texts for places in a page and hands them to the document as one change. replaceOne
 * and replaceAll both go through changesAt, which tests nothing itself: replaceOne first checks
 * the place it is given, while replaceAll takes its places fresh from the matcher.
 */
#include "document/Replacing.h"

#include "document/PluginDocument.h"
#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/FileCharacters.h"
#include "plugin/PluginValues.h"

Replacing::Replacing(
    const QString& text, const QString& replacement, Qt::CaseSensitivity caseSensitivity, bool wholeValue)
    : matcher(text, caseSensitivity, wholeValue)
{
    FileCharacters::Fitted fitted = FileCharacters::fit(replacement);
    with = std::move(fitted.text);
    left = std::move(fitted.refused);
}

std::vector<ValueChange> Replacing::changesAt(
    PluginDocument& document, const std::vector<SearchHit>& places) const
{
    const PluginValues& values = document.values();
    std::vector<ValueChange> changes;
    changes.reserve(places.size());
    // One buffer serves all the views; each is used up before the next call may overwrite it.
    QString scratch;
    for (const SearchHit& place : places) {
        const FieldValues& column
            = place.block < 0 ? values.header : values.block(place.block)->chosenValues();
        changes.push_back({place, matcher.replaced(column.valueView(place.parameter, scratch), with)});
    }
    return changes;
}

bool Replacing::replaceOne(PluginDocument& document, const SearchHit& place) const
{
    const PluginValues& values = document.values();
    // The block count is tested first, since the operands after it index the block. The header has
    // no type to compare.
    if (place.block >= values.blockCount()
        || (place.block >= 0
            && (values.block(place.block)->keptWhole() || values.block(place.block)->type() != place.type)))
        return false;
    const FieldValues& column = place.block < 0 ? values.header : values.block(place.block)->chosenValues();
    if (place.parameter < 0 || place.parameter >= column.count()
        || !matcher.matches(column.value(place.parameter)))
        return false;
    document.changeValues(changesAt(document, {place}), QString::fromUtf8(oneStepName));
    return true;
}

int Replacing::replaceAll(PluginDocument& document) const
{
    // All new texts are ready before a value changes, so replaced text is not searched again.
    return document.changeValues(
        changesAt(document, matcher.find(document.values())), QString::fromUtf8(allStepName));
}

QString Replacing::countMessage(int values, int pages)
{
    // For example, 1 value in 2 pages gives "1 Wert in 2 Plugins ersetzt".
    return (values == 1 ? QStringLiteral("1 Wert") : QStringLiteral("%1 Werte").arg(values))
        + (pages == 1 ? QStringLiteral(" in 1 Plugin ersetzt")
                      : QStringLiteral(" in %1 Plugins ersetzt").arg(pages));
}
