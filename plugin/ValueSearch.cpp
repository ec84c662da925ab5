#include "plugin/ValueSearch.h"

#include <cstdint>

#include <QStringMatcher>

#include "plugin/BlockValues.h"
#include "plugin/ColumnHits.h"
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
    ColumnHits::Fixed fixed;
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
    for (int index = 0; index < column.count(); ++index) {
        const TPluginParameter& param = column.parameter(index);
        if (needle.in(param.edtName) || needle.in(param.saveName)) {
            holding.fixed.always.resize((static_cast<size_t>(column.count()) + 63) / 64);
            ColumnHits::set(holding.fixed.always, static_cast<size_t>(index));
        }
        if (needle.in(param.defaultValue))
            holding.fixed.defaults.push_back(index);
    }
    holding.type = typeHolds(typeName, needle);
    return holding;
}

// Blocks looked at between two questions whether a count in parts goes on: a fraction of a millisecond.
constexpr int blocksPerPart = 256;

void findInHeader(
    const PluginValues& values, const Needle& needle, const ColumnHits::WideHit& wideHit, ColumnHits& hits)
{
    hits.find(values.header, needle.bytes, false, holdingOf(values.header, QString(), needle).fixed, wideHit);
}

// Hands the hits of block `block` to `typeHit` (its plugin type) and `columnHits` (the values of its chosen
// type), in order; the holding of its type is taken from `byType`, made when a block of the type is first
// met.
template <typename TypeHit, typename InColumn>
void searchBlock(const PluginValues& values, int block, const Needle& needle,
    const ColumnHits::WideHit& wideHit, std::vector<TypeHolding>& byType, ColumnHits& hits,
    const TypeHit& typeHit, const InColumn& columnHits)
{
    const BlockValues& held = *values.block(block);
    // A block kept whole shows its lines, not a form: only the type it names is a value of it.
    if (held.keptWhole()) {
        if (typeHolds(held.keptTypeName(), needle))
            typeHit(SearchHit {block, held.type(), SearchHit::typeParameter});
        return;
    }
    const FieldValues& column = held.chosenValues();
    const auto type = static_cast<size_t>(held.type());
    if (type >= byType.size())
        byType.resize(type + 1);
    if (!byType[type].made)
        byType[type] = holdingOf(column, held.group().groupName, needle);
    const TypeHolding& holding = byType[type];
    if (holding.type)
        typeHit(SearchHit {block, held.type(), SearchHit::typeParameter});
    hits.find(column, needle.bytes, false, holding.fixed, wideHit);
    columnHits(block, held.type(), hits);
}

// Hands the hits to `typeHit` (a block's plugin type) and `columnHits` (the values of the header and of
// each block's chosen type), in order; with `within`, in the blocks it marks only. Begins at block `from`
// (the header before block 0), and stops before a block when `goOn()` does not hold; returns that block, or
// the block count.
template <typename TypeHit, typename InColumn, typename GoOn>
int search(const PluginValues& values, const QString& text, const std::vector<bool>* within, int from,
    const GoOn& goOn, const TypeHit& typeHit, const InColumn& columnHits)
{
    if (text.isEmpty())
        return values.blockCount();
    const Needle needle(text);
    const ColumnHits::WideHit wideHit = [&](const QString& wide) { return needle.in(wide); };
    ColumnHits hits;
    if (from == 0) {
        findInHeader(values, needle, wideHit, hits);
        columnHits(-1, -1, hits);
    }
    // By type; made when a block of the type is first met.
    std::vector<TypeHolding> byType;
    for (int block = from; block < values.blockCount(); ++block) {
        if (block > from && (block - from) % blocksPerPart == 0 && !goOn())
            return block;
        if (!within || (*within)[static_cast<size_t>(block)])
            searchBlock(values, block, needle, wideHit, byType, hits, typeHit, columnHits);
    }
    return values.blockCount();
}

bool always()
{
    return true;
}

} // namespace

std::vector<SearchHit> ValueSearch::findIn(const PluginValues& values, const QString& text, int block)
{
    std::vector<SearchHit> found;
    if (text.isEmpty())
        return found;
    const Needle needle(text);
    const ColumnHits::WideHit wideHit = [&](const QString& wide) { return needle.in(wide); };
    ColumnHits hits;
    if (block < 0) {
        findInHeader(values, needle, wideHit, hits);
        hits.appendTo(found, SIZE_MAX, -1, -1);
        return found;
    }
    std::vector<TypeHolding> byType;
    searchBlock(
        values, block, needle, wideHit, byType, hits, [&](const SearchHit& hit) { found.push_back(hit); },
        [&](int, int type, const ColumnHits& column) { column.appendTo(found, SIZE_MAX, block, type); });
    return found;
}

ValueSearch::Counted ValueSearch::count(
    const PluginValues& values, const QString& text, size_t listed, const std::vector<bool>* within)
{
    Counted counted;
    countOn(values, text, listed, counted, always, within);
    return counted;
}

void ValueSearch::countOn(const PluginValues& values, const QString& text, size_t listed, Counted& counted,
    const std::function<bool()>& goOn, const std::vector<bool>* within)
{
    counted.blocks.resize(static_cast<size_t>(values.blockCount()));
    counted.next = search(
        values, text, within, counted.next, goOn,
        [&](const SearchHit& hit) {
            if (counted.first.size() < listed)
                counted.first.push_back(hit);
            ++counted.count;
            counted.blocks[static_cast<size_t>(hit.block)] = true;
        },
        [&](int block, int type, const ColumnHits& hits) { counted.add(hits, listed, block, type); });
    counted.complete = counted.next >= values.blockCount();
}

void ValueSearch::Counted::add(const ColumnHits& hits, size_t listed, int block, int type)
{
    const qint64 added = hits.count();
    count += added;
    if (block >= 0 && added > 0)
        blocks[static_cast<size_t>(block)] = true;
    hits.appendTo(first, listed, block, type);
}
