#include "plugin/KeyLineIndex.h"

#include "plugin/KeyLineTrie.h"
#include "plugin/KeyMatching.h"

namespace {

// Finding the scopes takes this share of the work, in thousandths; the rest is entering the key lines.
constexpr int scopeShare = 100;

} // namespace

std::unique_ptr<KeyLineIndex> KeyLineIndex::build(
    const gui::files::TextReader& text, const gui::files::ShareStep& step)
{
    std::unique_ptr<KeyLineIndex> index(new KeyLineIndex(text));
    if (!index->scopes.build(text, gui::files::partOf(step, 0, scopeShare))
        || !index->words.build(gui::files::partOf(step, scopeShare, 1000)))
        return nullptr;
    return index;
}

KeyLineIndex::KeyLineIndex(const gui::files::TextReader& text)
    : text(text)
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
