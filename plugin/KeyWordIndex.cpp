#include "plugin/KeyWordIndex.h"

#include <algorithm>
#include <bit>

#include <QVarLengthArray>

#include "gui/TextReader.h"
#include "plugin/KeyMatching.h"
#include "plugin/ScopeRanges.h"

namespace {

// Most key lines ("- key") bring one new word; their other words, "-" and "", recur in every scope.
constexpr int sharedWordsPerScope = 2;
constexpr size_t minimumSlots = 16;

} // namespace

KeyWordIndex::KeyWordIndex(const gui::TextReader& text, const ScopeRanges& scopes)
    : text(text)
    , scopes(scopes)
{
    const size_t expected = size_t(scopes.keyLineCount()) + size_t(sharedWordsPerScope) * scopes.count();
    table.assign(std::bit_ceil(std::max(2 * expected, minimumSlots)), Slot {0, 0});
    for (int scope = 0; scope < scopes.count(); ++scope) {
        for (int line = scopes.begin(scope); line < scopes.end(scope); ++line) {
            if (KeyMatching::isKeyLine(text.lineBytes(line)))
                add(scope, line);
        }
    }
}

int KeyWordIndex::firstMatch(int scope, QByteArrayView matchedKey) const
{
    return find(scope, matchedKey, hash(scope, matchedKey.chopped(1)));
}

// FNV-1a over the word, then the scope, finished so that the low bits spread.
quint32 KeyWordIndex::hash(int scope, QByteArrayView word)
{
    constexpr quint32 prime = 16777619u;
    quint32 h = 2166136261u;
    for (const char c : word)
        h = (h ^ static_cast<unsigned char>(c)) * prime;
    h = (h ^ static_cast<quint32>(scope)) * prime;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}

// Several slots of one chain may hold lines that match (a line enters each of its words, and hashes can
// collide); the earliest of them is the answer.
int KeyWordIndex::find(int scope, QByteArrayView matchedKey, quint32 keyHash) const
{
    const size_t mask = table.size() - 1;
    int first = -1;
    for (size_t i = keyHash & mask; table[i].lineAfter != 0; i = (i + 1) & mask) {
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
        const quint32 wordHash = hash(scope, QByteArrayView(word.constData(), word.size()));
        word.append(KeyMatching::blank);
        if (find(scope, QByteArrayView(word.constData(), word.size()), wordHash) < 0)
            place(Slot {wordHash, line + 1});
    }
}

void KeyWordIndex::place(Slot slot)
{
    if (2 * size_t(used + 1) > table.size())
        grow();
    const size_t mask = table.size() - 1;
    size_t i = slot.hash & mask;
    while (table[i].lineAfter != 0)
        i = (i + 1) & mask;
    table[i] = slot;
    ++used;
}

void KeyWordIndex::grow()
{
    std::vector<Slot> previous(2 * table.size(), Slot {0, 0});
    previous.swap(table);
    used = 0;
    for (const Slot& slot : previous) {
        if (slot.lineAfter != 0)
            place(slot);
    }
}
