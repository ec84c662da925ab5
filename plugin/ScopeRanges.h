#pragma once

#include <vector>

#include "gui/files/ShareStep.h"

namespace gui::files {
class TextReader;
} // namespace gui::files

// The lines that a lookup can reach, by scope. Every walk over the file stops at the first marker out of
// order, and the last line, having no value line after it, never gives a value; the scopes are the ranges
// of lines before that point, in file order.
class ScopeRanges
{
public:
    // Walks over the lines ask whether to go on after this many lines; a few milliseconds of work.
    static constexpr qint64 pieceLines = qint64(1) << 16;

    // Finds the scopes of the text, asking `step` now and then; false when it stopped the work, and the
    // ranges are then not to be used.
    bool build(const gui::files::TextReader& text, const gui::files::ShareStep& step);

    int count() const;
    int begin(int scope) const { return starts[scope]; }
    int end(int scope) const { return starts[scope + 1]; }
    bool contains(int scope, int line) const;
    // The scope of a reachable line.
    int scopeOf(int line) const;
    int keyLineCount() const { return allKeyLines; }
    int keyLineCount(int scope) const { return keyLines[scope]; }
    // The blocks of the whole file, its last line included; -1 when a marker is out of order.
    int blockCount() const { return blocks; }

private:
    std::vector<int> starts {0}; // the first line of each scope, then the end of the reachable lines
    std::vector<int> keyLines {0}; // by scope
    int allKeyLines = 0;
    int blocks = 0;
};
