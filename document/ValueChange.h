#pragma once

#include <QString>

#include "plugin/ValueSearch.h"

// One value of a page to be set: its place (block -1 for the header) and its new text.
struct ValueChange
{
    SearchHit place;
    QString text;
};
