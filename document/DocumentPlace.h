#pragma once

#include "plugin/ValueSearch.h"

class PluginDocument;

// A value of one of the open pages.
struct DocumentPlace
{
    PluginDocument* document = nullptr;
    SearchHit place;
};
