#include "plugin/ReadLines.h"

#include <algorithm>

#include "plugin/TPluginReader.h"

ReadLines::ReadLines(const TPluginReader& reader)
    : lines(size_t(reader.lineCount()))
    , types(size_t(std::max(reader.CountScopes(), 0)) + 1, nullptr)
{ }

void ReadLines::useEntry(int keyLine)
{
    // A key line that gives a value is never the last line.
    if (keyLine >= 0)
        lines[size_t(keyLine)] = lines[size_t(keyLine) + 1] = true;
}

void ReadLines::readAs(int scope, const TPluginGroup* type, QString typeName)
{
    types[size_t(scope)] = type;
    if (!type)
        unknownTypeNames[scope] = std::move(typeName);
}
