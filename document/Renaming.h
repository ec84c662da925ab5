#pragma once

#include <vector>

#include <QString>

#include "document/DocumentPlace.h"

// A block given a new name, and the references to its old name in all open pages with it, as far as
// the user keeps them checked; also those in pages opened for the renaming.
class Renaming
{
public:
    // The step's name in each page's history.
    static constexpr const char* stepName = "Umbenennen";

    // Block `block` of `document`, one of `documents`, with the references to its name in them. The new
    // name is the old one until one is given.
    Renaming(const std::vector<PluginDocument*>& documents, PluginDocument& document, int block);

    // The name the block is to take; characters a plugin file cannot hold are taken in their plain forms
    // or left out (FileCharacters).
    void setNewName(const QString& typed);
    // References in a page opened since they were listed (a plugin file of the same folder), found in its
    // file: they come after the others. A place whose value is not the old name (the file changed
    // meanwhile) is passed over.
    void addReferences(PluginDocument& opened, const std::vector<SearchHit>& places);

    // Why the block cannot be renamed so; empty when it can.
    QString fault() const;
    const QString& oldName() const { return before; }
    const QString& newName() const { return after; }
    // The characters of the typed name that were left out.
    const QString& refused() const { return left; }
    // The values that name the block now, page by page, then those added.
    const std::vector<DocumentPlace>& references() const { return found; }
    // Renames the block and the references whose entry in `checked` (one per reference) is true: one
    // step per page that changes. Returns the number of references changed.
    int apply(const std::vector<bool>& checked) const;

private:
    PluginDocument* document;
    SearchHit name;
    QString before;
    QString after;
    QString left;
    std::vector<DocumentPlace> found;
};
