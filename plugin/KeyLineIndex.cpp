#include "plugin/KeyLineIndex.h"

#include "plugin/KeyLineTrie.h"
#include "plugin/KeyMatching.h"

KeyLineIndex::KeyLineIndex(const gui::TextReader& text)
    : text(text)
    , scopes(text)
    , words(text, scopes)
{ }

KeyLineIndex::~KeyLineIndex() = default;

int KeyLineIndex::firstMatch(int scope, QByteArrayView matchedKey) const
{
    if (scope < 0 || scope >= scopes.count())
        return -1;
    if (!matchedKey.chopped(1).contains(KeyMatching::blank))
        return words.firstMatch(scope, matchedKey);
    if (!trie)
        trie = std::make_unique<KeyLineTrie>(text, scopes);
    return trie->firstMatch(scope, matchedKey);
}
