/*
 * Queues batches of blocks and frees them from the event loop, at most one slice per timer shot.
 * dispose() starts the timer, and freeSlice() starts it again until the queue is empty.
 */
#include "document/BlockDisposal.h"

#include <QCoreApplication>
#include <QTimer>

#include "plugin/BlockValues.h"

namespace {

// About two milliseconds of freeing: the window stays responsive while a big page goes.
constexpr size_t sliceBlocks = 2000;

std::vector<std::vector<std::shared_ptr<BlockValues>>>& waiting()
{
    static std::vector<std::vector<std::shared_ptr<BlockValues>>> batches;
    return batches;
}

} // namespace

void BlockDisposal::dispose(std::vector<std::shared_ptr<BlockValues>> blocks)
{
    if (blocks.empty())
        return;
    // Returning destroys the parameter, which releases the blocks at once.
    if (!QCoreApplication::instance())
        return;
    // Batches still waiting already have a timer pending, so only an empty queue needs a new one.
    const bool idle = waiting().empty();
    waiting().push_back(std::move(blocks));
    if (idle)
        QTimer::singleShot(0, QCoreApplication::instance(), &BlockDisposal::freeSlice);
}

void BlockDisposal::flush()
{
    waiting().clear();
}

void BlockDisposal::freeSlice()
{
    auto& batches = waiting();
    for (size_t freed = 0; freed < sliceBlocks && !batches.empty();) {
        auto& batch = batches.back();
        // A batch of 5000 goes in slices of 2000, 2000 and 1000; the last slice has room for 1000
        // blocks of another batch.
        const size_t count = std::min(sliceBlocks - freed, batch.size());
        batch.resize(batch.size() - count);
        freed += count;
        if (batch.empty())
            batches.pop_back();
    }
    if (!batches.empty())
        QTimer::singleShot(0, QCoreApplication::instance(), &BlockDisposal::freeSlice);
}
