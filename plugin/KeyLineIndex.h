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
    explicit KeyLineIndex(const gui::TextReader& text);
    ~KeyLineIndex();

    // The first key line of the scope that the matched form of a key matches; -1 when there is none.
    int firstMatch(int scope, QByteArrayView matchedKey) const;

private:
    const gui::TextReader& text;
    const ScopeRanges scopes;
    const KeyWordIndex words;
    mutable std::unique_ptr<KeyLineTrie> trie;
};
