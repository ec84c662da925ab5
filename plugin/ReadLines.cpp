#include "plugin/ReadLines.h"

#include <algorithm>

#include "plugin/TPluginReader.h"

ReadLines::ReadLines(const TPluginReader& reader)
    : lines(size_t(reader.lineCount()))
    , types(size_t(std::max(reader.CountScopes(), 0)) + 1, nullptr)
    , typeNames(types.size())
{ }

void ReadLines::useEntry(int keyLine)
{
    // A key line that gives a value is never the last line.
    if (keyLine >= 0)
        lines[size_t(keyLine)] = lines[size_t(keyLine) + 1] = true;
}

void ReadLines::readAs(int scope, const TPluginGroup* type, const QString& typeName)
{
    types[size_t(scope)] = type;
    typeNames[size_t(scope)] = typeName;
}
