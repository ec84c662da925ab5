#include "plugin/ValueSearch.h"

#include <algorithm>
#include <array>
#include <cstddef>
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
        // Looked for at its rarest character, roughly: blanks and letters fill the values of a plugin file,
        // digits less, other characters least. Fewer places to look at, the same places found.
        const auto commonness = [](char16_t c) {
            return c == u' ' ? 3 : QChar(c).isLetter() ? 2 : QChar(c).isDigit() ? 1 : 0;
        };
        for (size_t index = 1; index < folded.size(); ++index) {
            if (commonness(folded[index]) < commonness(folded[anchor]))
                anchor = index;
        }
        for (size_t byte = 0; byte < fold.size(); ++byte) {
            if (fold[byte] == folded[anchor])
                anchorBytes.push_back(static_cast<Byte>(byte));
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

    // The bytes the character looked for can be (a letter in both cases): at most a few; and its place in
    // the needle.
    const std::vector<Byte>& anchors() const { return anchorBytes; }
    size_t anchorOffset() const { return anchor; }

private:
    QStringMatcher matcher;
    const std::array<char16_t, 256>& fold;
    std::vector<char16_t> folded;
    size_t anchor = 0;
    std::vector<Byte> anchorBytes;
};

// The places in a run of bytes where the needle may begin, in order: each byte its anchor character can be
// found by memchr, which looks at many bytes at once, and kept until the walk passes it.
class Starts
{
public:
    Starts(const Needle& needle, const Byte* begin, const Byte* end)
        : needle(needle)
        , offset(static_cast<std::ptrdiff_t>(needle.anchorOffset()))
        , end(end)
        , next(static_cast<qsizetype>(needle.anchors().size()), begin)
    {
        for (qsizetype index = 0; index < next.size(); ++index)
            find(index, begin + std::min(offset, end - begin));
    }

    // The first place at `from` or after it, given in increasing order; `end` when there is none.
    const Byte* from(const Byte* from)
    {
        const Byte* const anchorFrom = from + std::min(offset, end - from);
        const Byte* first = end;
        for (qsizetype index = 0; index < next.size(); ++index) {
            if (next[index] < anchorFrom)
                find(index, anchorFrom);
            first = std::min(first, next[index]);
        }
        return first == end ? end : first - offset;
    }

private:
    void find(qsizetype index, const Byte* from)
    {
        const Byte wanted = needle.anchors()[static_cast<size_t>(index)];
        const void* found = from < end ? std::memchr(from, wanted, static_cast<size_t>(end - from)) : nullptr;
        next[index] = found ? static_cast<const Byte*>(found) : end;
    }

    const Needle& needle;
    const std::ptrdiff_t offset;
    const Byte* const end;
    // A byte and its other letter case at most: no allocation per column.
    QVarLengthArray<const Byte*, 4> next;
};

// What holds the text once per column of a type, whatever the number of blocks: each parameter's label or
// key, each parameter's default (the value of an empty text), and the type's name or its row.
struct TypeHolding
{
    // One byte per parameter, not packed bits: counting reads it once per text found.
    std::vector<char> names;
    std::vector<char> defaults;
    // How many labels or keys hold the text, the parameters whose default alone does, and those whose
    // values must be looked at.
    qint64 namesHeld = 0;
    std::vector<int> defaultsOnly;
    std::vector<int> searched;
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
        const bool name = needle.in(param.edtName) || needle.in(param.saveName);
        const bool byDefault = needle.in(param.defaultValue);
        holding.names[static_cast<size_t>(index)] = name;
        holding.defaults[static_cast<size_t>(index)] = byDefault;
        holding.namesHeld += name;
        if (byDefault && !name)
            holding.defaultsOnly.push_back(index);
        if (!name)
            holding.searched.push_back(index);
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

// How many texts of `column` findInColumn finds, with no more work per text than the search needs: the
// texts whose label or key holds the text count at once, the empty ones by their default, and the bytes of
// the others are looked at only where the needle may begin, up to the first place it does.
qint64 countInColumn(const FieldValues& column, const TypeHolding& holding, const Needle& needle)
{
    const std::vector<quint32>& ends = column.keptEnds();
    qint64 count = holding.namesHeld;
    for (const int index : holding.defaultsOnly) {
        const quint32 start = index == 0 ? 0 : ends[static_cast<size_t>(index) - 1];
        if (ends[static_cast<size_t>(index)] == start && !column.wideText(index))
            ++count;
    }
    for (const auto& [index, text] : column.keptWideTexts())
        count += !holding.names[static_cast<size_t>(index)] && needle.in(text);
    const QLatin1String kept = column.keptBytes();
    const auto* bytes = reinterpret_cast<const Byte*>(kept.data());
    Starts starts(needle, bytes, bytes + kept.size());
    // A wide or empty text is empty in the bytes: nothing is looked at for it here.
    for (const int index : holding.searched) {
        const Byte* const begin = bytes + (index == 0 ? 0 : ends[static_cast<size_t>(index) - 1]);
        const Byte* const end = bytes + ends[static_cast<size_t>(index)];
        for (const Byte* at = starts.from(begin); at < end; at = starts.from(at + 1)) {
            if (needle.startsAt(at, end)) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// The walk of a search over a page: the header, then every block, each block's type looked at once.
class PageSearch
{
public:
    PageSearch(const PluginValues& values, const QString& text)
        : values(values)
        , needle(text)
    { }

    // Hands every hit to `found`, in order, while `listing()` holds; after that, the hits of each block
    // are counted only, and their number handed to `counted` with the block. Begins with the header when
    // `from` is -1, else with block `from`; asks `more()` every few hundred blocks and stops when it says
    // no. With `within`, only the blocks it marks are looked at. Returns the first block not looked at.
    template <typename Found, typename Listing, typename Counted, typename More>
    int run(const Found& found, const Listing& listing, const Counted& counted, int from, const More& more,
        const std::vector<bool>* within)
    {
        // Enough blocks between two questions that asking costs nothing.
        constexpr int blocksPerQuestion = 256;
        if (from < 0) {
            findInColumn(values.header, holdingOf(values.header, QString(), needle), needle, [&](int index) {
                found(SearchHit {-1, -1, index});
            });
            from = 0;
        }
        int block = from;
        for (; block < values.blockCount(); ++block) {
            if ((block - from) % blocksPerQuestion == blocksPerQuestion - 1 && !more())
                break;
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
            const TypeHolding& holding = holdingOfType(held, column);
            if (holding.type)
                found(SearchHit {block, held.type(), SearchHit::typeParameter});
            if (listing()) {
                findInColumn(column, holding, needle, [&](int index) {
                    found(SearchHit {block, held.type(), index});
                });
            } else if (const qint64 count = countInColumn(column, holding, needle)) {
                counted(block, count);
            }
        }
        return block;
    }

private:
    const TypeHolding& holdingOfType(const BlockValues& held, const FieldValues& column)
    {
        const auto type = static_cast<size_t>(held.type());
        if (type >= byType.size())
            byType.resize(type + 1);
        if (!byType[type].made)
            byType[type] = holdingOf(column, held.group().groupName, needle);
        return byType[type];
    }

    const PluginValues& values;
    const Needle needle;
    // By type; made when a block of the type is first met.
    std::vector<TypeHolding> byType;
};

} // namespace

std::vector<SearchHit> ValueSearch::find(const PluginValues& values, const QString& text)
{
    std::vector<SearchHit> hits;
    if (text.isEmpty())
        return hits;
    PageSearch(values, text)
        .run([&](const SearchHit& hit) { hits.push_back(hit); }, [] { return true; }, [](int, qint64) {}, -1,
            [] { return true; }, nullptr);
    return hits;
}

void ValueSearch::count(const PluginValues& values, const QString& text, size_t listed, Counted& counted,
    const std::function<bool()>& more, const std::vector<bool>* within)
{
    counted.blocks.resize(static_cast<size_t>(values.blockCount()));
    if (text.isEmpty()) {
        counted.next = values.blockCount();
        return;
    }
    counted.next = PageSearch(values, text)
                       .run(
                           [&](const SearchHit& hit) {
                               if (counted.first.size() < listed)
                                   counted.first.push_back(hit);
                               ++counted.count;
                               if (hit.block >= 0)
                                   counted.blocks[static_cast<size_t>(hit.block)] = true;
                           },
                           [&] { return counted.first.size() < listed; },
                           [&](int block, qint64 count) {
                               counted.count += count;
                               counted.blocks[static_cast<size_t>(block)] = true;
                           },
                           counted.next, more, within);
}

ValueSearch::Counted ValueSearch::count(
    const PluginValues& values, const QString& text, size_t listed, const std::vector<bool>* within)
{
    Counted counted;
    count(
        values, text, listed, counted, [] { return true; }, within);
    return counted;
}
