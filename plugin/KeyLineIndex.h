#pragma once

#include <memory>

#include <QByteArrayView>

#include "plugin/KeyWordIndex.h"
#include "plugin/ScopeRanges.h"

class KeyLineTrie;

// Which key line of a scope a key finds first, for every key, in time that does not grow with the file.
// Keys without blanks go to the word table; the radix tree, which takes any key, is built only when a key
// with a blank is looked up.
class KeyLineIndex
{
public:
    // Null when `step` stops the work.
    static std::unique_ptr<KeyLineIndex> build(
        const gui::files::TextReader& text, const gui::files::ShareStep& step);
    ~KeyLineIndex();

    // The first key line of the scope that the matched form of a key matches; -1 when there is none.
    int firstMatch(int scope, QByteArrayView matchedKey) const;
    // The blocks of the file; -1 when a marker is out of order.
    int blockCount() const { return scopes.blockCount(); }

private:
    explicit KeyLineIndex(const gui::files::TextReader& text);

    const gui::files::TextReader& text;
    ScopeRanges scopes;
    KeyWordIndex words;
    mutable std::unique_ptr<KeyLineTrie> trie;
};
