/*
 * Counts the lines that open a block and gives -1 for an opening inside a block or a closing
 * outside one; a block still open at the end counts too.
 */
#include "tests/support/PlainWalk.h"

int walkCountScopes(const QStringList& lines)
{
    int counter = 0;
    bool inside = false;
    for (const QString& line : lines) {
        if (line == u">") {
            if (inside)
                return -1;
            inside = true;
            ++counter;
        } else if (line == u"<") {
            if (!inside)
                return -1;
            inside = false;
        }
    }
    return counter;
}
