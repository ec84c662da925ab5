#pragma once

#include <map>
#include <vector>

#include <QString>

class TPluginGroup;
class TPluginReader;

// What reading a file's values used of it: the lines each value came from, and the type each block was
// read as. The load report takes every other line as not read, so which line a value comes from is decided
// by the reading alone.
class ReadLines
{
public:
    explicit ReadLines(const TPluginReader& reader);

    // The entry whose key line is `keyLine` gave a value (its key line and the value line after it); -1
    // when the value is the default, which uses no line.
    void useEntry(int keyLine);
    // Block `scope` gives `typeName` as its type; `type` is the type it was read as, null when none has
    // that name.
    void readAs(int scope, const TPluginGroup* type, QString typeName);

    bool used(int line) const { return lines[size_t(line)]; }
    const TPluginGroup* typeOf(int scope) const { return types[size_t(scope)]; }
    // Of a block read as no type.
    const QString& typeNameOf(int scope) const { return unknownTypeNames.at(scope); }

private:
    std::vector<bool> lines;
    std::vector<const TPluginGroup*> types; // by scope; the header has none
    // Only these names are shown; keeping every block's would add a string per block to the memory a
    // large file needs while it loads.
    std::map<int, QString> unknownTypeNames;
};
