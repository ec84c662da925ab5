#pragma once

#include <vector>

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

class TPlugin;
class TPluginReader;

// The blocks that several mods define alike: a (plugin type, name) pair that more than one file gives.
// The game takes one of them and drops the others, so a modder checks a mod against the others it is
// played with before publishing it.
class ConflictCheck
{
public:
    explicit ConflictCheck(const TPlugin& definitions);

    // Takes the named blocks of one file; `shownPath` is the name printed for it.
    void add(const QString& shownPath, const TPluginReader& reader);
    // One line per place of every pair that more than one file defines, "file:line: text", the pairs
    // in the order of their first place and each pair's places in the order the files were added.
    QStringList conflicts() const;

private:
    struct Place
    {
        int file;
        // From 0: the name's value line, or the type entry's value line when the name is the default.
        int line;
    };
    struct Definition
    {
        int type;
        QString name;
        std::vector<Place> places;
    };

    const TPlugin* definitions;
    QStringList files;
    std::vector<Definition> found;
    // (type, name) to its place in `found`.
    QHash<QPair<int, QString>, int> byKey;
};
