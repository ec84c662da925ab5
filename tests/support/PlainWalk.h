#pragma once

#include <QStringList>

// The number of blocks in a file's lines, walked line by line as the format states it: -1 when a marker
// stands out of order.
int walkCountScopes(const QStringList& lines);
