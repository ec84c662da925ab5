#pragma once

#include <vector>

namespace gui {
class TextReader;
}

// The lines that a lookup can reach, by scope. Every walk over the file stops at the first marker out of
// order, and the last line, having no value line after it, never gives a value; the scopes are the ranges
// of lines before that point, in file order.
class ScopeRanges
{
public:
    explicit ScopeRanges(const gui::TextReader& text);

    int count() const;
    int begin(int scope) const { return starts[scope]; }
    int end(int scope) const { return starts[scope + 1]; }
    bool contains(int scope, int line) const;
    // The scope of a reachable line.
    int scopeOf(int line) const;
    int keyLineCount() const { return allKeyLines; }
    int keyLineCount(int scope) const { return keyLines[scope]; }

private:
    std::vector<int> starts; // the first line of each scope, then the end of the reachable lines
    std::vector<int> keyLines; // by scope
    int allKeyLines = 0;
};
