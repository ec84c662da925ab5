#include "plugin/KeyWordIndex.h"

#include <algorithm>
#include <bit>

#include <QVarLengthArray>

#include "gui/TextReader.h"
#include "plugin/KeyMatching.h"
#include "plugin/ScopeRanges.h"

namespace {

// Most key lines ("- key") bring one new word; their other words, "-" and "", recur in every scope.
constexpr size_t sharedWordsPerScope = 2;

} // namespace

KeyWordIndex::KeyWordIndex(const gui::TextReader& text, const ScopeRanges& scopes)
    : text(text)
    , scopes(scopes)
{
    layOut(spread);
    for (int scope = 0; scope < scopes.count(); ++scope) {
        for (int line = scopes.begin(scope); line < scopes.end(scope); ++line) {
            if (KeyMatching::isKeyLine(text.lineBytes(line)))
                add(scope, line);
        }
    }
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

// A scope without key lines gets no region: no lookup in it can succeed.
void KeyWordIndex::layOut(int newSpread)
{
    spread = newSpread;
    regionStarts.assign(1, 0);
    for (int scope = 0; scope < scopes.count(); ++scope) {
        const size_t keyLines = size_t(scopes.keyLineCount(scope));
        const size_t region = keyLines ? std::bit_ceil(keyLines + sharedWordsPerScope) << spread : 0;
        regionStarts.push_back(regionStarts.back() + region);
    }
    table.assign(regionStarts.back(), Slot {0, 0});
    used = 0;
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
    layOut(spread + 1);
    for (const Slot& slot : previous) {
        if (slot.lineAfter != 0)
            place(scopes.scopeOf(slot.lineAfter - 1), slot);
    }
}
