#pragma once

#include <vector>

#include <QByteArrayView>

namespace gui {
class TextReader;
}
class ScopeRanges;

// Lookups of keys without blanks, which is what the definitions hold. Such a key matches a key line at a
// start exactly when it equals the line's word there, up to the next blank; so every reachable key line
// enters its words (one per start) in a hash table under its scope, where the first line with a word
// keeps it.
class KeyWordIndex
{
public:
    KeyWordIndex(const gui::TextReader& text, const ScopeRanges& scopes);

    // The first key line of the scope that the matched form of a key without blanks matches; -1 if none.
    int firstMatch(int scope, QByteArrayView matchedKey) const;

private:
    struct Slot
    {
        quint32 hash;
        int lineAfter; // the key line + 1; 0 marks a free slot
    };

    static quint32 hash(int scope, QByteArrayView word);
    int find(int scope, QByteArrayView matchedKey, quint32 keyHash) const;
    void add(int scope, int line);
    void place(Slot slot);
    void grow();

    const gui::TextReader& text;
    const ScopeRanges& scopes;
    std::vector<Slot> table; // open addressing; a power of two long, at most half full
    int used = 0;
};
