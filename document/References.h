#pragma once

#include <vector>

#include <QString>

#include "document/DocumentPlace.h"

// References between the blocks of all open pages (ValueReferences), page by page in the order given.
class References
{
public:
    // The name values of the blocks named exactly `name`.
    static std::vector<DocumentPlace> blocksNamed(
        const std::vector<PluginDocument*>& documents, const QString& name);
    // The values that are exactly `name`, apart from the blocks' own names.
    static std::vector<DocumentPlace> usages(
        const std::vector<PluginDocument*>& documents, const QString& name);
};
