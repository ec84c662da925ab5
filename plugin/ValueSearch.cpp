#include "plugin/ValueSearch.h"

#include <QStringMatcher>

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/OneByteMatcher.h"
#include "plugin/PluginValues.h"
#include "plugin/TPluginGroup.h"
#include "plugin/TPluginParameter.h"

namespace {

// The text searched for, compared as QStringMatcher does ignoring case (each character case-folded): in
// texts, and in one-byte texts as they are kept, without making a wide copy of each.
struct Needle
{
    explicit Needle(const QString& text)
        : matcher(text, Qt::CaseInsensitive)
        , bytes(text, Qt::CaseInsensitive)
    { }

    bool in(QStringView text) const { return matcher.indexIn(text) >= 0; }

    QStringMatcher matcher;
    OneByteMatcher bytes;
};

// What holds the text once per column of a type, whatever the number of blocks: each parameter's label or
// key, each parameter's default (the value of an empty text), and the type's name or its row.
struct TypeHolding
{
    std::vector<bool> names;
    std::vector<bool> defaults;
    // Whether any label or key, or any default, holds it: most texts are in neither, and then only the
    // bytes of the values need looking at.
    bool anyName = false;
    bool anyDefault = false;
    bool type = false;
    bool made = false;
};

bool typeHolds(const QString& typeName, const Needle& needle)
{
    return needle.in(typeName) || needle.in(QString::fromLatin1(ValueSearch::typeLabel))
        || needle.in(QString::fromLatin1(BlockValues::typeKey));
}

TypeHolding holdingOf(const FieldValues& column, const QString& typeName, const Needle& needle)
{
    TypeHolding holding;
    holding.made = true;
    holding.names.resize(static_cast<size_t>(column.count()));
    holding.defaults.resize(static_cast<size_t>(column.count()));
    for (int index = 0; index < column.count(); ++index) {
        const TPluginParameter& param = column.parameter(index);
        holding.names[static_cast<size_t>(index)] = needle.in(param.edtName) || needle.in(param.saveName);
        holding.defaults[static_cast<size_t>(index)] = needle.in(param.defaultValue);
        holding.anyName = holding.anyName || holding.names[static_cast<size_t>(index)];
        holding.anyDefault = holding.anyDefault || holding.defaults[static_cast<size_t>(index)];
    }
    holding.type = typeHolds(typeName, needle);
    return holding;
}

// Hands the index of every text of `column` that holds the text to `found`, in order. Where no label, key
// or default holds the text and no text is wide, the bytes of the column are searched as one run
// (OneByteMatcher); otherwise each text is looked at, its bytes only where its label does not hold the text
// already. `contained` is room for the indices.
template <typename Found>
void findInColumn(const FieldValues& column, const TypeHolding& holding, const Needle& needle,
    std::vector<int>& contained, const Found& found)
{
    const QLatin1String kept = column.keptBytes();
    const std::vector<quint32>& ends = column.keptEnds();
    const bool wide = column.hasWideTexts();
    if (!holding.anyName && !holding.anyDefault && !wide) {
        contained.clear();
        needle.bytes.findIn(kept, ends, false, contained);
        for (const int index : contained)
            found(index);
        return;
    }
    quint32 start = 0;
    for (size_t index = 0; index < ends.size(); ++index) {
        const quint32 end = ends[index];
        bool holds = holding.names[index];
        if (!holds && end == start) {
            // Kept empty: a wide text, or the default.
            const QString* wideText = wide ? column.wideText(static_cast<int>(index)) : nullptr;
            holds = wideText ? needle.in(*wideText) : holding.defaults[index];
        } else if (!holds) {
            holds = needle.bytes.containedIn(QLatin1String(kept.data() + start, end - start));
        }
        if (holds)
            found(static_cast<int>(index));
        start = end;
    }
}

// Hands every hit to `found`, in order; with `within`, in the blocks it marks only.
template <typename Found>
void search(const PluginValues& values, const QString& text, const Found& found,
    const std::vector<bool>* within = nullptr)
{
    if (text.isEmpty())
        return;
    const Needle needle(text);
    std::vector<int> contained;
    findInColumn(
        values.header, holdingOf(values.header, QString(), needle), needle, contained, [&](int index) {
            found(SearchHit {-1, -1, index});
        });
    // By type; made when a block of the type is first met.
    std::vector<TypeHolding> byType;
    for (int block = 0; block < values.blockCount(); ++block) {
        if (within && !(*within)[static_cast<size_t>(block)])
            continue;
        const BlockValues& held = *values.block(block);
        // A block kept whole shows its lines, not a form: only the type it names is a value of it.
        if (held.keptWhole()) {
            if (typeHolds(held.keptTypeName(), needle))
                found(SearchHit {block, held.type(), SearchHit::typeParameter});
            continue;
        }
        const FieldValues& column = held.chosenValues();
        const auto type = static_cast<size_t>(held.type());
        if (type >= byType.size())
            byType.resize(type + 1);
        if (!byType[type].made)
            byType[type] = holdingOf(column, held.group().groupName, needle);
        const TypeHolding& holding = byType[type];
        if (holding.type)
            found(SearchHit {block, held.type(), SearchHit::typeParameter});
        findInColumn(column, holding, needle, contained, [&](int index) {
            found(SearchHit {block, held.type(), index});
        });
    }
}

} // namespace

std::vector<SearchHit> ValueSearch::find(const PluginValues& values, const QString& text)
{
    std::vector<SearchHit> hits;
    search(values, text, [&](const SearchHit& hit) { hits.push_back(hit); });
    return hits;
}

ValueSearch::Counted ValueSearch::count(
    const PluginValues& values, const QString& text, size_t listed, const std::vector<bool>* within)
{
    Counted counted;
    counted.blocks.resize(static_cast<size_t>(values.blockCount()));
    search(
        values, text,
        [&](const SearchHit& hit) {
            if (counted.first.size() < listed)
                counted.first.push_back(hit);
            ++counted.count;
            if (hit.block >= 0)
                counted.blocks[static_cast<size_t>(hit.block)] = true;
        },
        within);
    return counted;
}
