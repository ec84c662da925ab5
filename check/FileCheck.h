#pragma once

#include <QString>
#include <QStringList>

class TPlugin;
class TPluginReader;

// The findings of one plugin file as a compiler prints them, "file:line: text", one per line in line
// order. They are the load report's findings, which the window lists after loading, and the values that a
// save would not carry back unchanged, which the window asks about before saving.
class FileCheck
{
public:
    static QStringList check(
        const QString& shownPath, const TPluginReader& reader, const TPlugin& definitions);
};
