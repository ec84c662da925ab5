#pragma once

#include <vector>

#include <QByteArrayView>

namespace gui {
class TextReader;
}

// Answers which key line of a scope a key finds first. A key line matches a key when the key, lower-cased
// and with a blank appended, starts at the 1st, 2nd or 3rd character of the lower-cased line with a blank
// appended (the first occurrence of it cannot lie further on then). So each reachable key line puts those
// three suffixes of its text into the scope's radix tree, every node remembering the first line that
// passed through it, and a lookup walks the tree once along the key: its time depends on the key, not on
// the file, and a line adds at most two nodes per suffix however many blanks it holds.
class KeyLineTrie
{
public:
    // The key lines a lookup can reach: those before the first marker out of order, except the last line,
    // which has no value line.
    explicit KeyLineTrie(const gui::TextReader& text);

    // The first key line of the scope that `query` (a lower-cased key with a blank appended) matches;
    // -1 when there is none.
    int firstMatch(int scope, QByteArrayView query) const;

    static bool isKeyLine(QByteArrayView line);

    // A key may start at the first, second or third character of a key line.
    static constexpr qsizetype keyStarts = 3;

private:
    struct Node
    {
        const char* label; // into the text; the separator after a line reads as the appended blank
        qsizetype length;
        int firstLine;
        int firstChild = -1;
        int nextSibling = -1;
    };

    static char keyByte(char c);
    int root(int scope);
    int newNode(const char* label, qsizetype length, int firstLine);
    int findChild(int parent, char key) const;
    void addChild(int parent, int child);
    void insert(int scope, const char* suffix, qsizetype length, int line);
    void split(int node, qsizetype at);

    std::vector<Node> nodes;
    std::vector<int> roots; // by scope; -1 for a scope without key lines
};
