#include "check/FileCheck.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <QRegularExpression>

#include "plugin/FieldValues.h"
#include "plugin/LoadReport.h"
#include "plugin/PluginValues.h"
#include "plugin/TPluginParameter.h"
#include "plugin/TPluginReader.h"

namespace {

// A finding: its line from 0 and its text.
using Line = std::pair<int, QString>;

constexpr qsizetype shownCharacters = 60;

QString quoted(const QString& text)
{
    const QString shown
        = text.size() <= shownCharacters ? text : text.left(shownCharacters) + QStringLiteral("…");
    return QStringLiteral("„") + shown + QStringLiteral("“");
}

// The key of a key line: its first word after the "-".
QString keyOf(const QString& keyLine)
{
    return keyLine.mid(1).trimmed().section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
}

QString scopeName(const LoadReport::Finding& finding)
{
    return finding.scope == 0 ? QStringLiteral("der Plugininformationen")
                              : QStringLiteral("des Typs ") + quoted(finding.typeName);
}

QString entryText(const LoadReport::Finding& finding)
{
    const QString key = quoted(keyOf(finding.text));
    switch (finding.entry) {
    case LoadReport::Entry::RepeatedKey:
        return QStringLiteral("Schlüssel ") + key
            + QStringLiteral(" doppelt, gelesen wird nur der erste Eintrag");
    case LoadReport::Entry::WrittenNotRead:
        return QStringLiteral("Schlüssel ") + key + QStringLiteral(" wird von einem Parameter ")
            + scopeName(finding) + QStringLiteral(" geschrieben, aber unter einem anderen Schlüssel gelesen");
    case LoadReport::Entry::NoValue:
        return QStringLiteral("Eintrag ") + key + QStringLiteral(" ohne Wertzeile am Dateiende");
    case LoadReport::Entry::UnknownKey:
        break;
    }
    return QStringLiteral("Schlüssel ") + key + QStringLiteral(" wird von keinem Parameter ")
        + scopeName(finding) + QStringLiteral(" gelesen");
}

QString typeText(const LoadReport::Finding& finding)
{
    if (finding.typeName.isEmpty())
        return QStringLiteral("kein Plugintyp angegeben, der Block wird nicht gelesen");
    QString text = QStringLiteral("unbekannter Plugintyp ") + quoted(finding.typeName);
    if (!finding.typeInOtherCase.isEmpty())
        text += QStringLiteral(" (bekannt ist ") + quoted(finding.typeInOtherCase) + QStringLiteral(")");
    return text + QStringLiteral(", der Block wird nicht gelesen");
}

// One line per finding of the load report. Markers out of order are named once, at the first marker
// that breaks the order; a block of an unknown type once, at its first line that is not read.
std::vector<Line> reportLines(const LoadReport& report)
{
    std::vector<Line> lines;
    if (report.markerFault() >= 0)
        lines.emplace_back(report.markerFault(),
            QStringLiteral("Blockmarke in falscher Reihenfolge, kein Block der Datei wird gelesen"));
    std::set<int> typedBlocks;
    for (const LoadReport::Finding& finding : report.findings()) {
        switch (finding.reason) {
        case LoadReport::Reason::MarkersOutOfOrder:
            break;
        case LoadReport::Reason::UnknownType:
            if (typedBlocks.insert(finding.scope).second)
                lines.emplace_back(finding.line, typeText(finding));
            break;
        case LoadReport::Reason::UnreadEntry:
            lines.emplace_back(finding.line, entryText(finding));
            break;
        case LoadReport::Reason::OtherLine:
            lines.emplace_back(
                finding.line, QStringLiteral("weder Eintrag noch Blockmarke: ") + quoted(finding.text));
            break;
        }
    }
    return lines;
}

// The values read from the file that a save would not carry back unchanged, at their value lines. Read
// from a file, a value holds no character the format cannot carry (reading ends lines at NUL and drops
// CR), so these are the values that pass for a marker or a key line of their scope.
std::vector<Line> valueLines(const TPluginReader& reader, const TPlugin& definitions)
{
    PluginValues values(definitions);
    values.readBlocks(reader);
    values.header.read(reader, 0);
    std::vector<Line> lines;
    for (const UnreadableValue& found : values.notReadBack()) {
        const FieldValues& column
            = found.block < 0 ? values.header : values.block(found.block)->chosenValues();
        const TPluginParameter& parameter = column.parameter(found.parameter);
        const int keyLine = reader.fieldLine(parameter.loadName, found.block + 1);
        // A default of the definitions is no fault of the file.
        if (keyLine < 0 || reader.line(keyLine + 1) != column.value(found.parameter))
            continue;
        lines.emplace_back(keyLine + 1,
            QStringLiteral("Wert von ") + quoted(parameter.edtName)
                + QStringLiteral(" würde nach dem Speichern nicht unverändert gelesen"));
    }
    return lines;
}

} // namespace

QStringList FileCheck::check(
    const QString& shownPath, const TPluginReader& reader, const TPlugin& definitions)
{
    if (reader.looksBinary())
        return {printable(shownPath)
            + QStringLiteral(
                ": sieht nicht wie eine Plugindatei aus (enthält Binärdaten), ihre Zeilen werden "
                "nicht geprüft")};
    std::vector<Line> lines = reportLines(LoadReport::complete(reader, definitions));
    const std::vector<Line> values = valueLines(reader, definitions);
    lines.insert(lines.end(), values.begin(), values.end());
    std::stable_sort(
        lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.first < b.first; });
    QStringList printed;
    for (const auto& [line, text] : lines)
        printed << printable(shownPath + QStringLiteral(":%1: ").arg(line + 1) + text);
    return printed;
}

// An escape sequence in a plugin file or a file name would otherwise act on the terminal.
QString FileCheck::printable(const QString& text)
{
    const auto control = [](QChar c) {
        return c.category() == QChar::Other_Control
            || (c.unicode() > 0xFF && c.category() == QChar::Other_Format);
    };
    if (std::none_of(text.begin(), text.end(), control))
        return text;
    QString shown;
    for (const QChar c : text) {
        if (!control(c))
            shown += c;
        else if (c.unicode() <= 0xFF)
            shown
                += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            shown
                += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
    }
    return shown;
}
