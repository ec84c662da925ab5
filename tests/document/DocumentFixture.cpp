/*
 * Builds plugin definitions and pages from text held in memory, so tests need no files on disk for
 * them. The constructor loads the definitions first, since each page opened later is made with
 * them. The fixture owns both, and the remaining functions read values back as text that a test
 * can compare.
 */
#include "DocumentFixture.h"

#include <QBuffer>

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "plugin/TPluginParameter.h"
#include "plugin/TPluginReader.h"

DocumentFixture::DocumentFixture()
{
    // Four lines per parameter, the fourth being its default: "Mehl mahlen" for Produktion, empty
    // for Lohn. The order of the groups gives the type numbers, so Rezept is type 2.
    QByteArray bytes
        = QStringLiteral("Titel\ntitle\ntitle\n\n"
                         ">Gebäude\nName\nname\nname\n\nBeruf\nberuf\nberuf\n\n"
                         "Produktion\nproduktion\nproduktion\nMehl mahlen\n<\n"
                         ">Beruf\nName\nname\nname\nNeuer Beruf\nLohn\nlohn\nlohn\n\n<\n"
                         ">Rezept\nName\nname\nname\n\nWare\nware\nware\n\nMenge\nmenge\nmenge\n\n<\n")
              .toLatin1();
    QBuffer buffer(&bytes);
    definitions = TPlugin::Load(&buffer);
}

DocumentFixture::~DocumentFixture() = default;

PluginDocument& DocumentFixture::open(const QStringList& lines)
{
    QByteArray bytes = lines.join(QLatin1Char('\n')).toLatin1();
    // The buffer reads from `bytes` without copying it, so `bytes` has to outlive it.
    QBuffer buffer(&bytes);
    const std::unique_ptr<TPluginReader> reader = TPluginReader::read(&buffer);
    auto document = std::make_unique<PluginDocument>(*definitions);
    document->read(*reader);
    document->loaded(QString(), {});
    documents.push_back(std::move(document));
    // The reference stays good when more pages are opened: the vector moves its pointers, not the
    // documents.
    return *documents.back();
}

// Borrowed pointers in the order of opening, valid while `documents` keeps the pages.
std::vector<PluginDocument*> DocumentFixture::pages() const
{
    std::vector<PluginDocument*> all;
    for (const auto& document : documents)
        all.push_back(document.get());
    return all;
}

QString DocumentFixture::value(const PluginDocument& document, int block, const QString& label)
{
    const PluginValues& values = document.values();
    const FieldValues& column = block < 0 ? values.header : values.block(block)->chosenValues();
    for (int index = 0; index < column.count(); ++index) {
        if (column.parameter(index).edtName == label)
            return column.value(index);
    }
    // A label not found gives "(no Lohn)", which can't be mistaken for an empty value.
    return QStringLiteral("(no %1)").arg(label);
}

QString DocumentFixture::value(const PluginValues& values, const SearchHit& place)
{
    const FieldValues& column = place.block < 0 ? values.header : values.block(place.block)->chosenValues();
    return column.value(place.parameter);
}

QString DocumentFixture::values(const PluginDocument& document)
{
    const PluginValues& values = document.values();
    QStringList blocks;
    const auto describe = [](const FieldValues& column) {
        QStringList entries;
        for (int index = 0; index < column.count(); ++index)
            entries << column.parameter(index).edtName + QLatin1Char('=') + column.value(index);
        return entries.join(QLatin1Char(','));
    };
    // The header comes first even when untitled: "Titel= | Name=...".
    blocks << describe(values.header);
    for (int index = 0; index < values.blockCount(); ++index) {
        const BlockValues& held = *values.block(index);
        blocks << (held.keptWhole() ? held.name() : describe(held.chosenValues()));
    }
    return blocks.join(QStringLiteral(" | "));
}

QStringList block(const QString& type, const QStringList& entries)
{
    QStringList lines {QStringLiteral(">"), QStringLiteral("- plugintyp"), type};
    // Entries go in pairs; a last key without a value is dropped.
    for (qsizetype at = 0; at + 1 < entries.size(); at += 2)
        lines << QStringLiteral("- ") + entries[at] << entries[at + 1];
    return lines << QStringLiteral("<");
}
