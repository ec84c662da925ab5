#pragma once

#include <vector>

#include <QString>

#include "document/ValueChange.h"
#include "plugin/ValueMatch.h"

class PluginDocument;

// A text replaced in the values of pages: the current hit alone, or every hit of a page as one step.
class Replacing
{
public:
    static constexpr const char* oneStepName = "Ersetzen";
    static constexpr const char* allStepName = "Alle ersetzen";

    // Characters of `replacement` that a plugin file cannot hold are taken in their plain forms or left
    // out (FileCharacters).
    Replacing(const QString& text, const QString& replacement, Qt::CaseSensitivity caseSensitivity,
        bool wholeValue);

    const QString& replacement() const { return with; }
    // The characters of the replacement that were left out.
    const QString& refused() const { return left; }
    // The value at `place` replaced, as one step; false when it does not match.
    bool replaceOne(PluginDocument& document, const SearchHit& place) const;
    // Every value of the page that matches, as one step. Returns the number of values changed.
    int replaceAll(PluginDocument& document) const;
    // "12 Werte in 3 Plugins ersetzt".
    static QString countMessage(int values, int pages);

private:
    std::vector<ValueChange> changesAt(PluginDocument& document, const std::vector<SearchHit>& places) const;

    ValueMatch matcher;
    QString with;
    QString left;
};
