#pragma once

#include <vector>

#include <QByteArrayView>

#include "gui/files/ShareStep.h"

namespace gui::files {
class TextReader;
} // namespace gui::files
class ScopeRanges;

// Lookups of keys without blanks, which is what the definitions hold. Such a key matches a key line at a
// start exactly when it equals the line's word there, up to the next blank; so every reachable key line
// enters its words (one per start) in a hash table under its scope, where the first line with a word
// keeps it. Each scope has its own region of the table, sized by its key lines, so that the lookups of
// one block, which come together, stay in a few cache lines.
class KeyWordIndex
{
public:
    // Empty until built; the scopes are built already.
    KeyWordIndex(const gui::files::TextReader& text, const ScopeRanges& scopes);

    // Enters every reachable key line, asking `step` now and then; false when it stopped the work, and the
    // index is then not to be used.
    bool build(const gui::files::ShareStep& step);

    // The first key line of the scope that the matched form of a key without blanks matches; -1 if none.
    int firstMatch(int scope, QByteArrayView matchedKey) const;

private:
    struct Slot
    {
        quint32 hash;
        int lineAfter; // the key line + 1; 0 marks a free slot
    };

    static quint32 hash(QByteArrayView word);
    bool layOut(int spread, const gui::files::ShareStep& step);
    size_t home(int scope, quint32 wordHash) const;
    size_t next(size_t slot) const;
    int find(int scope, QByteArrayView matchedKey, quint32 keyHash) const;
    void add(int scope, int line);
    void place(int scope, Slot slot);
    void grow();

    const gui::files::TextReader& text;
    const ScopeRanges& scopes;
    // Open addressing, at most half full. A word's probe starts in its scope's region and may run on into
    // the next regions.
    std::vector<Slot> table;
    std::vector<size_t> regionStarts; // by scope, then the end of the table
    int spread = 1; // regions hold 2^spread slots per expected word
    size_t used = 0;
};
