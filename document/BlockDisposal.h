#pragma once

#include <memory>
#include <vector>

class BlockValues;

// Frees the blocks of closed pages a slice at a time between the event loop's events: freeing the millions
// of values of a big page at once would hold up closing it. Without an event loop they are freed at once.
class BlockDisposal
{
public:
    static void dispose(std::vector<std::shared_ptr<BlockValues>> blocks);
    // Frees everything still waiting, now.
    static void flush();

private:
    static void freeSlice();
};
