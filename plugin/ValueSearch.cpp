#include "plugin/ValueSearch.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <QStringMatcher>
#include <QVarLengthArray>

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "plugin/TPluginGroup.h"
#include "plugin/TPluginParameter.h"

namespace {

using Byte = unsigned char;

// The case-folded form of every byte, as QChar::toCaseFolded gives it ("µ" folds beyond one byte).
const std::array<char16_t, 256>& foldedBytes()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> folded {};
        for (size_t byte = 0; byte < folded.size(); ++byte)
            folded[byte] = QChar(static_cast<char16_t>(byte)).toCaseFolded().unicode();
        return folded;
    }();
    return table;
}

// The text searched for, compared as QStringMatcher does ignoring case (each character case-folded), also
// in one-byte texts as they are kept, without making a wide copy of each.
class Needle
{
public:
    explicit Needle(const QString& text)
        : matcher(text, Qt::CaseInsensitive)
        , fold(foldedBytes())
    {
        folded.reserve(static_cast<size_t>(text.size()));
        for (const QChar c : text)
            folded.push_back(c.toCaseFolded().unicode());
        for (size_t byte = 0; byte < fold.size(); ++byte) {
            if (fold[byte] == folded.front())
                firstBytes.push_back(static_cast<Byte>(byte));
        }
    }

    bool in(QStringView text) const { return matcher.indexIn(text) >= 0; }

    // Whether the text stands at `at`, ending at `end` at the latest.
    bool startsAt(const Byte* at, const Byte* end) const
    {
        if (static_cast<size_t>(end - at) < folded.size())
            return false;
        for (size_t index = 0; index < folded.size(); ++index) {
            if (fold[at[index]] != folded[index])
                return false;
        }
        return true;
    }

    // The bytes a text that holds the needle can begin it with (a letter in both cases): at most a few.
    const std::vector<Byte>& starts() const { return firstBytes; }

private:
    QStringMatcher matcher;
    const std::array<char16_t, 256>& fold;
    std::vector<char16_t> folded;
    std::vector<Byte> firstBytes;
};

// The places in a run of bytes where the needle may begin, in order: each byte it can begin with found by
// memchr, which looks at many bytes at once, and kept until the walk passes it.
class Starts
{
public:
    Starts(const Needle& needle, const Byte* begin, const Byte* end)
        : needle(needle)
        , end(end)
        , next(static_cast<qsizetype>(needle.starts().size()), begin)
    {
        for (qsizetype index = 0; index < next.size(); ++index)
            find(index, begin);
    }

    // The first place at `from` or after it; `end` when there is none.
    const Byte* from(const Byte* from)
    {
        const Byte* first = end;
        for (qsizetype index = 0; index < next.size(); ++index) {
            if (next[index] < from)
                find(index, from);
            first = std::min(first, next[index]);
        }
        return first;
    }

private:
    void find(qsizetype index, const Byte* from)
    {
        const Byte wanted = needle.starts()[static_cast<size_t>(index)];
        const void* found = from < end ? std::memchr(from, wanted, static_cast<size_t>(end - from)) : nullptr;
        next[index] = found ? static_cast<const Byte*>(found) : end;
    }

    const Needle& needle;
    const Byte* const end;
    // A byte and its other letter case at most: no allocation per column.
    QVarLengthArray<const Byte*, 4> next;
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
    }
    holding.type = typeHolds(typeName, needle);
    return holding;
}

// Hands the index of every text of `column` that holds the text to `found`, in order. The texts are one
// run of bytes: the places where the needle may begin are found in the run, not text by text.
template <typename Found>
void findInColumn(
    const FieldValues& column, const TypeHolding& holding, const Needle& needle, const Found& found)
{
    const QLatin1String kept = column.keptBytes();
    const auto* bytes = reinterpret_cast<const Byte*>(kept.data());
    const std::vector<quint32>& ends = column.keptEnds();
    const bool wide = column.hasWideTexts();
    Starts starts(needle, bytes, bytes + kept.size());
    quint32 start = 0;
    for (size_t index = 0; index < ends.size(); ++index) {
        const quint32 end = ends[index];
        bool holds = holding.names[index];
        if (!holds) {
            const QString* wideText = wide ? column.wideText(static_cast<int>(index)) : nullptr;
            if (wideText) {
                holds = needle.in(*wideText);
            } else if (end == start) {
                holds = holding.defaults[index];
            } else {
                for (const Byte* at = starts.from(bytes + start); !holds && at < bytes + end;
                     at = starts.from(at + 1))
                    holds = needle.startsAt(at, bytes + end);
            }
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
    findInColumn(values.header, holdingOf(values.header, QString(), needle), needle, [&](int index) {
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
