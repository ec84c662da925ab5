#pragma once

#include <vector>

#include <QByteArrayView>

namespace gui::files {
class TextReader;
} // namespace gui::files
class ScopeRanges;

// Lookups of any key, blanks included. A key matches a key line when its matched form is a prefix of the
// line's text (lower-cased, blank appended) from the 1st, 2nd or 3rd character on. Each reachable key line
// puts these three suffixes into the radix tree of its scope, every node remembering the first line that
// passed through it, so a lookup walks one path along the key: its time depends on the key, not on the
// file, and a suffix adds at most two nodes however many blanks the line holds.
class KeyLineTrie
{
public:
    KeyLineTrie(const gui::files::TextReader& text, const ScopeRanges& scopes);

    // The first key line of the scope that the matched form of a key matches; -1 when there is none.
    int firstMatch(int scope, QByteArrayView matchedKey) const;

private:
    struct Node
    {
        const char* label; // into the text of a line, up to and including the separator after it
        qsizetype length;
        int firstLine;
        int firstChild = -1;
        int nextSibling = -1;
    };

    int newNode(const char* label, qsizetype length, int firstLine);
    int findChild(int parent, char key) const;
    void addChild(int parent, int child);
    void insert(int root, const char* suffix, qsizetype length, int line);
    void split(int node, qsizetype at);

    std::vector<Node> nodes;
    std::vector<int> roots; // by scope
};
