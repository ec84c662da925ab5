#include "check/FileCheck.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "plugin/FieldValues.h"
#include "plugin/LoadReport.h"
#include "plugin/PluginValues.h"
#include "plugin/TPluginParameter.h"
#include "plugin/TPluginReader.h"

namespace {

// A finding: its line from 0 and its text.
using Line = std::pair<int, QString>;

// One line per finding of the load report, in the window's words. Markers out of order are named once, at
// the first marker that breaks the order; a block of an unknown type once, at its first line that is not
// read.
std::vector<Line> reportLines(const LoadReport& report, const PluginValues& values)
{
    std::vector<Line> lines;
    if (report.markerFault() >= 0)
        lines.emplace_back(report.markerFault(), report.markerFaultText());
    const QString header = QString::fromLatin1(PluginValues::headerTitle);
    const auto blockTitle = [&](int scope) { return values.block(scope - 1)->name(); };
    std::set<int> typedBlocks;
    for (const LoadReport::Finding& finding : report.findings()) {
        if (finding.reason == LoadReport::Reason::MarkersOutOfOrder
            || (finding.reason == LoadReport::Reason::UnknownType
                && !typedBlocks.insert(finding.scope).second))
            continue;
        lines.emplace_back(finding.line, LoadReport::findingText(finding, header, blockTitle));
    }
    return lines;
}

// The values read from the file that a save would not carry back unchanged, at their value lines. Read
// from a file, a value holds no character the format cannot carry (reading ends lines at NUL and drops
// CR), so these are the values that pass for a marker or a key line of their scope.
std::vector<Line> valueLines(const TPluginReader& reader, const PluginValues& values)
{
    std::vector<Line> lines;
    for (const UnreadableValue& found : values.notReadBack()) {
        const FieldValues& column
            = found.block < 0 ? values.header : values.block(found.block)->chosenValues();
        const int keyLine = reader.fieldLine(column.parameter(found.parameter).loadName, found.block + 1);
        // A default of the definitions is no fault of the file.
        if (keyLine < 0 || reader.line(keyLine + 1) != column.value(found.parameter))
            continue;
        lines.emplace_back(keyLine + 1,
            QStringLiteral("würde beim erneuten Laden nicht unverändert gelesen: ") + values.describe(found));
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
    PluginValues values(definitions);
    std::vector<Line> lines = reportLines(*values.read(reader, {}, {}, LoadReport::Extent::Complete), values);
    const std::vector<Line> unreadable = valueLines(reader, values);
    lines.insert(lines.end(), unreadable.begin(), unreadable.end());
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
