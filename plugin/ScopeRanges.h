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
    int keyLineCount() const { return keyLines; }

private:
    std::vector<int> starts; // the first line of each scope, then the end of the reachable lines
    int keyLines = 0;
};
