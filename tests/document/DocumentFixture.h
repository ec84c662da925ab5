#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "document/PluginDocument.h"
#include "plugin/TPlugin.h"
#include "plugin/ValueSearch.h"

// Pages of a small mod as documents, without forms: header "Titel" (title); "Gebäude": Name (name),
// Beruf (beruf), Produktion (produktion, "Mehl mahlen"); "Beruf": Name (name, "Neuer Beruf"), Lohn (lohn);
// "Rezept": Name (name), Ware (ware), Menge (menge).
class DocumentFixture
{
public:
    DocumentFixture();
    ~DocumentFixture();

    // A page read from the lines of a file, as a load reads it: header, blocks, unknown content.
    PluginDocument& open(const QStringList& lines);
    std::vector<PluginDocument*> pages() const;
    // The value of a parameter (by its label) of a block's chosen type; of the header for block -1.
    static QString value(const PluginDocument& document, int block, const QString& label);
    // The value at `place` (block -1: the header).
    static QString value(const PluginValues& values, const SearchHit& place);
    // Every value of the page, "label=value" per block, blocks joined by " | ".
    static QString values(const PluginDocument& document);

    std::unique_ptr<TPlugin> definitions;
    std::vector<std::unique_ptr<PluginDocument>> documents;
};

// The lines of a block of the fixture's types: ">", the type entry, each key and value, "<".
QStringList block(const QString& type, const QStringList& entries);
