#pragma once

#include <map>
#include <vector>

#include <QByteArrayView>

#include "gui/files/ShareStep.h"

namespace gui::files {
class TextReader;
} // namespace gui::files
class ScopeRanges;

// Lookups of keys without blanks, which is what the definitions hold. Such a key matches a key line at a
// start exactly when it equals the line's word there, up to the next blank; so the key lines of a scope
// enter their words (one per start) in a hash table, where the first line with a word keeps it.
// Lookups come scope after scope (a block's values, then the checks of the load report), so one table
// serves the scope asked about last and is made anew for the next: tables of all the scopes at once would
// take nearly as much memory as the file. A scope of many key lines, too slow to make anew, keeps a table
// of its own, made while the file is read.
class KeyWordIndex
{
public:
    // A scope with more key lines than this keeps its table; making one this size takes milliseconds.
    static constexpr int largeScope = 1 << 16;

    // Empty until built; the scopes are built already.
    KeyWordIndex(const gui::files::TextReader& text, const ScopeRanges& scopes);

    // Makes the tables of the large scopes, asking `step` now and then; false when it stopped the work, and
    // the index is then not to be used.
    bool build(const gui::files::ShareStep& step);

    // The first key line of the scope that the matched form of a key without blanks matches; -1 if none.
    int firstMatch(int scope, QByteArrayView matchedKey) const;

private:
    // The words of one scope's key lines. Open addressing, at most half full.
    class ScopeWords
    {
    public:
        // Enters every key line of the scope, asking `step` now and then; false when it stopped the work.
        bool make(const KeyWordIndex& index, int scope, const gui::files::ShareStep& step);
        int find(const gui::files::TextReader& text, QByteArrayView matchedKey, quint32 keyHash) const;
        int scope() const { return madeFor; }

    private:
        struct Slot
        {
            quint32 hash;
            int lineAfter; // the key line + 1; 0 marks a free slot
        };

        void add(const gui::files::TextReader& text, int line);
        void place(Slot slot);
        // Lines with several new words (such as "-key") can outgrow the expected size: the table doubles.
        void grow();

        std::vector<Slot> table;
        size_t used = 0;
        int madeFor = -1;
    };

    static quint32 hash(QByteArrayView word);

    const gui::files::TextReader& text;
    const ScopeRanges& scopes;
    std::map<int, ScopeWords> large;
    mutable ScopeWords recent;
};
