#pragma once

#include <algorithm>
#include <functional>

#include <QtGlobal>

namespace gui::files {

// Called between two pieces of long work that knows its size, such as reading and indexing a file, with
// the share done so far in thousandths. False means the user has cancelled: the work stops and leaves
// nothing behind.
using ShareStep = std::function<bool(int permille)>;

// Asks `step` whether to go on, with `done` of `total` done; an empty step always goes on.
bool goOnWith(const ShareStep& step, qint64 done, qint64 total);

// Does work of `total` units in pieces of at most `pieceSize` units, calling piece(begin, end) for each
// and asking `step` between two pieces, so that work done in one piece never asks. False when the step or
// a piece said stop.
template <typename Piece> bool inPieces(qint64 total, qint64 pieceSize, const ShareStep& step, Piece&& piece)
{
    for (qint64 begin = 0; begin < total; begin += pieceSize) {
        if (begin > 0 && !goOnWith(step, begin, total))
            return false;
        if (!piece(begin, std::min(begin + pieceSize, total)))
            return false;
    }
    return true;
}

// The step of one part of some longer work, which spans `from` to `to` thousandths of the whole.
ShareStep partOf(const ShareStep& whole, int from, int to);

} // namespace gui::files
