#include "plugin/ValueMatch.h"

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"

ValueMatch::ValueMatch(const QString& text, Qt::CaseSensitivity caseSensitivity, bool wholeValue)
    : text(text)
    , caseSensitivity(caseSensitivity)
    , wholeValue(wholeValue)
    , matcher(text, caseSensitivity)
    , bytes(text, caseSensitivity)
{ }

bool ValueMatch::matchesValue(const FieldValues& column, int index, QString& scratch) const
{
    const QLatin1String kept = column.oneByteText(index);
    if (!kept.isEmpty() && bytes.usable())
        return wholeValue ? bytes.equals(kept) : bytes.containedIn(kept);
    return matches(column.valueView(index, scratch));
}

bool ValueMatch::matches(QStringView value) const
{
    if (text.isEmpty())
        return false;
    if (wholeValue)
        return value.size() == text.size() && value.compare(text, caseSensitivity) == 0;
    return value.size() >= text.size() && matcher.indexIn(value) >= 0;
}

QString ValueMatch::replaced(QStringView value, const QString& replacement) const
{
    if (wholeValue)
        return matches(value) ? replacement : value.toString();
    QString result;
    qsizetype from = 0;
    for (qsizetype at = matcher.indexIn(value); !text.isEmpty() && at >= 0;
         at = matcher.indexIn(value, at + text.size())) {
        result += value.mid(from, at - from);
        result += replacement;
        from = at + text.size();
    }
    result += value.mid(from);
    return result;
}

std::vector<SearchHit> ValueMatch::find(const PluginValues& values) const
{
    std::vector<SearchHit> hits;
    if (text.isEmpty())
        return hits;
    // Holds each value in turn: no copy of its own per value.
    QString scratch;
    const auto findIn = [&](const FieldValues& column, int block, int type) {
        for (int index = 0; index < column.count(); ++index) {
            if (matchesValue(column, index, scratch))
                hits.push_back({block, type, index});
        }
    };
    findIn(values.header, -1, -1);
    for (int block = 0; block < values.blockCount(); ++block) {
        const BlockValues& held = *values.block(block);
        if (!held.keptWhole())
            findIn(held.chosenValues(), block, held.type());
    }
    return hits;
}
