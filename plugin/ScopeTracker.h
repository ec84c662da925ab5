#pragma once

#include <QByteArrayView>

// Follows the scope markers of a plugin file line by line: the line ">" opens a block and the line "<"
// closes it. The counter is the scope index of the lines after the ones taken so far.
class ScopeTracker
{
public:
    static constexpr char openMarker = '>';
    static constexpr char closeMarker = '<';

    // Takes the next line; false when it is a marker out of order, where every walk over the file stops.
    bool step(QByteArrayView line);
    int counter() const { return openedBlocks; }

private:
    int openedBlocks = 0;
    bool inside = false;
};
