/*
 * Keeps a text of up to `most` characters whole; a longer one gives `most` + 1 with the ellipsis,
 * 251 for 250.
 */
#include "plugin/ShownText.h"

QString ShownText::cut(QStringView text, qsizetype most)
{
    return text.size() <= most ? text.toString() : text.first(most).toString() + u'\u2026';
}

QString ShownText::cut(QLatin1String text, qsizetype most)
{
    return text.size() <= most ? QString(text) : QString(text.first(most)) + u'\u2026';
}
