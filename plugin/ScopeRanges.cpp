/*
 * Splits a text into line ranges in one walk, with ScopeTracker telling where a block opens.
 * `build` has to run once, and to its end, before the queries, since it appends to the initial
 * entries.
 */
#include "plugin/ScopeRanges.h"

#include <algorithm>

#include "gui/files/TextReader.h"
#include "plugin/KeyMatching.h"
#include "plugin/ScopeTracker.h"

bool ScopeRanges::build(const gui::files::TextReader& text, const gui::files::ShareStep& step)
{
    ScopeTracker scopes;
    const int lastLine = std::max(text.lineCount() - 1, 0);
    int line = 0;
    bool inOrder = true;
    const bool done = gui::files::inPieces(lastLine, pieceLines, step, [&](qint64, qint64 end) {
        for (; inOrder && line < end; ++line) {
            const QByteArrayView bytes = text.lineBytes(line);
            inOrder = scopes.step(bytes);
            if (!inOrder)
                break;
            // The counter reaches the size of `starts` just when a block has opened. Its range
            // begins after the marker, which stays in the scope before: the lines a, >, b, <, c
            // give the starts 0, 2 and the end 4.
            if (scopes.counter() == int(starts.size())) {
                starts.push_back(line + 1);
                keyLines.push_back(0);
            } else if (KeyMatching::isKeyLine(bytes)) {
                ++keyLines.back();
                ++allKeyLines;
            }
        }
        return true;
    });
    // At a marker out of order `line` still stands on it, so the last scope ends before it.
    starts.push_back(line);
    if (!done)
        return false;
    // The last line only counts for the blocks of the file.
    const bool lastInOrder = inOrder && (text.lineCount() == 0 || scopes.step(text.lineBytes(lastLine)));
    blocks = lastInOrder ? scopes.counter() : -1;
    return true;
}

int ScopeRanges::count() const
{
    return int(starts.size()) - 1;
}

bool ScopeRanges::contains(int scope, int line) const
{
    return scope >= 0 && scope < count() && line >= begin(scope) && line < end(scope);
}

int ScopeRanges::scopeOf(int line) const
{
    return int(std::upper_bound(starts.begin(), starts.end() - 1, line) - starts.begin()) - 1;
}
