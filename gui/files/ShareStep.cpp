/*
 * Turns amounts of work done into thousandths and maps a part's thousandths into its span of the
 * whole.
 */
#include "gui/files/ShareStep.h"

#include <algorithm>

namespace gui::files {

bool goOnWith(const ShareStep& step, qint64 done, qint64 total)
{
    if (!step)
        return true;
    const qint64 permille = total > 0 ? std::clamp<qint64>(done * 1000 / total, 0, 1000) : 0;
    return step(int(permille));
}

ShareStep partOf(const ShareStep& whole, int from, int to)
{
    if (!whole)
        return {};
    // For a part from 400 to 1000, 500 becomes 400 + 600 * 500 / 1000 = 700.
    return [whole, from, to](int permille) { return whole(from + (to - from) * permille / 1000); };
}

} // namespace gui::files
