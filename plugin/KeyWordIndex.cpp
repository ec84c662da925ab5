#include "plugin/KeyWordIndex.h"

#include <algorithm>
#include <bit>

#include <QVarLengthArray>

#include "gui/files/TextReader.h"
#include "plugin/KeyMatching.h"
#include "plugin/ScopeRanges.h"

namespace {

// Most key lines ("- key") bring one new word; their other words, "-" and "", recur in every scope.
constexpr size_t sharedWordsPerScope = 2;
// Clearing the table asks whether to go on after this many slots; a few milliseconds of work.
constexpr qint64 pieceSlots = qint64(1) << 20;
// Laying out and clearing the table takes this share of building, in thousandths.
constexpr int layOutShare = 400;

} // namespace

KeyWordIndex::KeyWordIndex(const gui::files::TextReader& text, const ScopeRanges& scopes)
    : text(text)
    , scopes(scopes)
{ }

// The scopes lie back to back, so one walk over the reachable lines visits them in order.
bool KeyWordIndex::build(const gui::files::ShareStep& step)
{
    if (!layOut(spread, gui::files::partOf(step, 0, layOutShare)))
        return false;
    int scope = 0;
    return gui::files::inPieces(scopes.end(scopes.count() - 1), ScopeRanges::pieceLines,
        gui::files::partOf(step, layOutShare, 1000), [&](qint64 begin, qint64 end) {
            for (int line = int(begin); line < end; ++line) {
                while (line >= scopes.end(scope))
                    ++scope;
                if (KeyMatching::isKeyLine(text.lineBytes(line)))
                    add(scope, line);
            }
            return true;
        });
}

int KeyWordIndex::firstMatch(int scope, QByteArrayView matchedKey) const
{
    return find(scope, matchedKey, hash(matchedKey.chopped(1)));
}

// FNV-1a, finished so that the low bits spread.
quint32 KeyWordIndex::hash(QByteArrayView word)
{
    constexpr quint32 prime = 16777619u;
    quint32 h = 2166136261u;
    for (const char c : word)
        h = (h ^ static_cast<unsigned char>(c)) * prime;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}

// A scope without key lines gets no region: no lookup in it can succeed. The table of a large file takes
// a while to clear, so it is cleared in pieces.
bool KeyWordIndex::layOut(int newSpread, const gui::files::ShareStep& step)
{
    spread = newSpread;
    regionStarts.assign(1, 0);
    for (int scope = 0; scope < scopes.count(); ++scope) {
        const size_t keyLines = size_t(scopes.keyLineCount(scope));
        const size_t region = keyLines ? std::bit_ceil(keyLines + sharedWordsPerScope) << spread : 0;
        regionStarts.push_back(regionStarts.back() + region);
    }
    used = 0;
    table.clear();
    table.reserve(regionStarts.back());
    return gui::files::inPieces(qint64(regionStarts.back()), pieceSlots, step, [&](qint64, qint64 end) {
        table.resize(size_t(end), Slot {0, 0});
        return true;
    });
}

size_t KeyWordIndex::home(int scope, quint32 wordHash) const
{
    const size_t region = regionStarts[scope + 1] - regionStarts[scope];
    return regionStarts[scope] + (wordHash & (region - 1));
}

size_t KeyWordIndex::next(size_t slot) const
{
    return slot + 1 == table.size() ? 0 : slot + 1;
}

// Several slots of one chain may hold lines that match (a line enters each of its words, and hashes can
// collide); the earliest of them is the answer.
int KeyWordIndex::find(int scope, QByteArrayView matchedKey, quint32 keyHash) const
{
    if (scope < 0 || scope >= scopes.count() || scopes.keyLineCount(scope) == 0)
        return -1;
    int first = -1;
    for (size_t i = home(scope, keyHash); table[i].lineAfter != 0; i = next(i)) {
        const int line = table[i].lineAfter - 1;
        if (table[i].hash == keyHash && (first < 0 || line < first) && scopes.contains(scope, line)
            && KeyMatching::matches(text.lineBytes(line), matchedKey))
            first = line;
    }
    return first;
}

void KeyWordIndex::add(int scope, int line)
{
    const QByteArrayView bytes = text.lineBytes(line);
    QVarLengthArray<char, 64> word; // in matched form
    for (qsizetype start = 0; start < std::min(KeyMatching::keyStarts, bytes.size() + 1); ++start) {
        word.clear();
        for (const char* at = bytes.data() + start; KeyMatching::keyByte(*at) != KeyMatching::blank; ++at)
            word.append(KeyMatching::keyByte(*at));
        const quint32 wordHash = hash(QByteArrayView(word.constData(), word.size()));
        word.append(KeyMatching::blank);
        if (find(scope, QByteArrayView(word.constData(), word.size()), wordHash) < 0)
            place(scope, Slot {wordHash, line + 1});
    }
}

void KeyWordIndex::place(int scope, Slot slot)
{
    if (2 * (used + 1) > table.size())
        grow();
    size_t i = home(scope, slot.hash);
    while (table[i].lineAfter != 0)
        i = next(i);
    table[i] = slot;
    ++used;
}

// Lines with several new words (such as "-key") can outgrow the expected size: every region doubles.
void KeyWordIndex::grow()
{
    const std::vector<Slot> previous = std::move(table);
    layOut(spread + 1, {});
    for (const Slot& slot : previous) {
        if (slot.lineAfter != 0)
            place(scopes.scopeOf(slot.lineAfter - 1), slot);
    }
}
