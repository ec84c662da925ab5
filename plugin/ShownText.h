#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

// Texts as a line of a list, a label, a tab or a message shows them. A value or a block's name may be
// megabytes, and widening or laying out all of it costs seconds for a line that shows a few hundred
// characters: a text is cut before it is converted or measured, so any text costs the same.
class ShownText
{
public:
    // The characters such a line shows at most: more than fit in the widest of them.
    static constexpr qsizetype lineLength = 250;

    // `text`, or its first `most` characters and "…".
    static QString cut(QStringView text, qsizetype most = lineLength);
    // The same of a text kept one byte per character; only what is shown is widened.
    static QString cut(QLatin1String text, qsizetype most = lineLength);
};
