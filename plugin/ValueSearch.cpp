#include "plugin/ValueSearch.h"

#include <array>

#include <QStringMatcher>

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "plugin/TPluginGroup.h"
#include "plugin/TPluginParameter.h"

namespace {

// The text searched for, compared as QStringMatcher does ignoring case (each character case-folded), also
// in one-byte texts as they are kept, without making a wide copy of each.
class Needle
{
public:
    explicit Needle(const QString& text)
        : matcher(text, Qt::CaseInsensitive)
    {
        folded.reserve(static_cast<size_t>(text.size()));
        for (const QChar c : text)
            folded.push_back(c.toCaseFolded().unicode());
    }

    bool in(QStringView text) const { return matcher.indexIn(text) >= 0; }

    bool in(QLatin1String text) const
    {
        static const std::array<char16_t, 256> fold = [] {
            std::array<char16_t, 256> table {};
            for (size_t byte = 0; byte < table.size(); ++byte)
                table[byte] = QChar(static_cast<char16_t>(byte)).toCaseFolded().unicode();
            return table;
        }();
        const auto size = static_cast<size_t>(text.size());
        const size_t length = folded.size();
        if (length > size)
            return false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const char16_t first = folded.front();
        for (size_t at = 0; at + length <= size; ++at) {
            if (fold[bytes[at]] != first)
                continue;
            size_t matched = 1;
            while (matched < length && fold[bytes[at + matched]] == folded[matched])
                ++matched;
            if (matched == length)
                return true;
        }
        return false;
    }

private:
    QStringMatcher matcher;
    std::vector<char16_t> folded;
};

// What holds the text once per column of a type, whatever the number of blocks: each parameter's label or
// key, each parameter's default (the value of an empty text), and the type's name or its row.
struct TypeHolding
{
    std::vector<bool> names;
    std::vector<bool> defaults;
    bool type = false;
    bool made = false;
};

bool typeHolds(const QString& typeName, const Needle& needle)
{
    return needle.in(typeName) || needle.in(QLatin1String(ValueSearch::typeLabel))
        || needle.in(QLatin1String(BlockValues::typeKey));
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
    }
    holding.type = typeHolds(typeName, needle);
    return holding;
}

// Hands the index of every text of `column` that holds the text to `found`, in order.
template <typename Found>
void findInColumn(
    const FieldValues& column, const TypeHolding& holding, const Needle& needle, const Found& found)
{
    const QLatin1String bytes = column.keptBytes();
    const std::vector<quint32>& ends = column.keptEnds();
    const bool wide = column.hasWideTexts();
    quint32 start = 0;
    for (size_t index = 0; index < ends.size(); ++index) {
        const quint32 end = ends[index];
        bool holds = holding.names[index];
        if (!holds) {
            const QString* wideText = wide ? column.wideText(static_cast<int>(index)) : nullptr;
            if (wideText)
                holds = needle.in(*wideText);
            else if (end == start)
                holds = holding.defaults[index];
            else
                holds = needle.in(QLatin1String(bytes.data() + start, end - start));
        }
        if (holds)
            found(static_cast<int>(index));
        start = end;
    }
}

// Hands every hit to `found`, in order.
template <typename Found> void search(const PluginValues& values, const QString& text, const Found& found)
{
    if (text.isEmpty())
        return;
    const Needle needle(text);
    findInColumn(values.header, holdingOf(values.header, QString(), needle), needle, [&](int index) {
        found(SearchHit {-1, -1, index});
    });
    // By type; made when a block of the type is first met.
    std::vector<TypeHolding> byType;
    for (int block = 0; block < values.blockCount(); ++block) {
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
        findInColumn(column, holding, needle, [&](int index) {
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

ValueSearch::Counted ValueSearch::count(const PluginValues& values, const QString& text, size_t listed)
{
    Counted counted;
    search(values, text, [&](const SearchHit& hit) {
        if (counted.first.size() < listed)
            counted.first.push_back(hit);
        ++counted.count;
    });
    return counted;
}
