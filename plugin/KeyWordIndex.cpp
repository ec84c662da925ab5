#include "plugin/KeyWordIndex.h"

#include <algorithm>
#include <bit>

#include <QVarLengthArray>

#include "gui/files/TextReader.h"
#include "plugin/KeyMatching.h"
#include "plugin/ScopeRanges.h"

namespace {

// Most key lines ("- key") bring one new word; their other words, "-" and "", recur in every scope.
constexpr size_t sharedWords = 2;

} // namespace

KeyWordIndex::KeyWordIndex(const gui::files::TextReader& text, const ScopeRanges& scopes)
    : text(text)
    , scopes(scopes)
{ }

bool KeyWordIndex::build(const gui::files::ShareStep& step)
{
    std::vector<int> largeScopes;
    qint64 lines = 0;
    for (int scope = 0; scope < scopes.count(); ++scope) {
        if (scopes.keyLineCount(scope) > largeScope) {
            largeScopes.push_back(scope);
            lines += scopes.end(scope) - scopes.begin(scope);
        }
    }
    qint64 done = 0;
    for (const int scope : largeScopes) {
        const qint64 scopeLines = scopes.end(scope) - scopes.begin(scope);
        const auto share = [&](qint64 at) { return static_cast<int>(1000 * at / lines); };
        if (!large[scope].make(*this, scope, gui::files::partOf(step, share(done), share(done + scopeLines))))
            return false;
        done += scopeLines;
    }
    return true;
}

int KeyWordIndex::firstMatch(int scope, QByteArrayView matchedKey) const
{
    if (scope < 0 || scope >= scopes.count() || scopes.keyLineCount(scope) == 0)
        return -1;
    const auto kept = large.find(scope);
    if (kept == large.end() && recent.scope() != scope)
        recent.make(*this, scope, {});
    const ScopeWords& words = kept == large.end() ? recent : kept->second;
    return words.find(text, matchedKey, hash(matchedKey.chopped(1)));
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

// The table of a large scope takes a while to clear, so it is cleared in pieces too.
bool KeyWordIndex::ScopeWords::make(const KeyWordIndex& index, int scope, const gui::files::ShareStep& step)
{
    constexpr qint64 pieceSlots = qint64(1) << 20;
    const int first = index.scopes.begin(scope);
    const int end = index.scopes.end(scope);
    const size_t size = std::bit_ceil(size_t(index.scopes.keyLineCount(scope)) + sharedWords) * 2;
    madeFor = -1;
    used = 0;
    table.clear();
    table.reserve(size);
    const bool cleared = gui::files::inPieces(
        qint64(size), pieceSlots, gui::files::partOf(step, 0, 100), [&](qint64, qint64 to) {
            table.resize(size_t(to), Slot {0, 0});
            return true;
        });
    if (!cleared)
        return false;
    int line = first;
    const bool entered = gui::files::inPieces(
        end - first, ScopeRanges::pieceLines, gui::files::partOf(step, 100, 1000), [&](qint64, qint64 to) {
            for (; line < first + to; ++line) {
                if (KeyMatching::isKeyLine(index.text.lineBytes(line)))
                    add(index.text, line);
            }
            return true;
        });
    if (entered)
        madeFor = scope;
    return entered;
}

// Several table of one chain may hold lines that match (a line enters each of its words, and hashes can
// collide); the earliest of them is the answer.
int KeyWordIndex::ScopeWords::find(
    const gui::files::TextReader& text, QByteArrayView matchedKey, quint32 keyHash) const
{
    const size_t mask = table.size() - 1;
    int first = -1;
    for (size_t i = keyHash & mask; table[i].lineAfter != 0; i = (i + 1) & mask) {
        const int line = table[i].lineAfter - 1;
        if (table[i].hash == keyHash && (first < 0 || line < first)
            && KeyMatching::matches(text.lineBytes(line), matchedKey))
            first = line;
    }
    return first;
}

void KeyWordIndex::ScopeWords::add(const gui::files::TextReader& text, int line)
{
    const QByteArrayView bytes = text.lineBytes(line);
    QVarLengthArray<char, 64> word; // in matched form
    for (qsizetype start = 0; start < std::min(KeyMatching::keyStarts, bytes.size() + 1); ++start) {
        word.clear();
        for (const char* at = bytes.data() + start; KeyMatching::keyByte(*at) != KeyMatching::blank; ++at)
            word.append(KeyMatching::keyByte(*at));
        const quint32 wordHash = hash(QByteArrayView(word.constData(), word.size()));
        word.append(KeyMatching::blank);
        if (find(text, QByteArrayView(word.constData(), word.size()), wordHash) < 0)
            place(Slot {wordHash, line + 1});
    }
}

void KeyWordIndex::ScopeWords::place(Slot slot)
{
    if (2 * (used + 1) > table.size())
        grow();
    const size_t mask = table.size() - 1;
    size_t i = slot.hash & mask;
    while (table[i].lineAfter != 0)
        i = (i + 1) & mask;
    table[i] = slot;
    ++used;
}

void KeyWordIndex::ScopeWords::grow()
{
    const std::vector<Slot> previous = std::move(table);
    table.assign(previous.size() * 2, Slot {0, 0});
    used = 0;
    for (const Slot& slot : previous) {
        if (slot.lineAfter != 0)
            place(slot);
    }
}
