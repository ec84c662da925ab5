#include "plugin/ScopeRanges.h"

#include <algorithm>

#include "gui/TextReader.h"
#include "plugin/KeyMatching.h"
#include "plugin/ScopeTracker.h"

ScopeRanges::ScopeRanges(const gui::TextReader& text)
{
    ScopeTracker scopes;
    starts.push_back(0);
    keyLines.push_back(0);
    const int lastLine = text.lineCount() - 1;
    int line = 0;
    for (; line < lastLine; ++line) {
        const QByteArrayView bytes = text.lineBytes(line);
        if (!scopes.step(bytes))
            break;
        if (scopes.counter() == int(starts.size())) {
            starts.push_back(line + 1);
            keyLines.push_back(0);
        } else if (KeyMatching::isKeyLine(bytes)) {
            ++keyLines.back();
            ++allKeyLines;
        }
    }
    starts.push_back(line);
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
