#include "plugin/LoadReport.h"

#include <algorithm>
#include <map>

#include "plugin/BlockValues.h"
#include "plugin/KeyMatching.h"
#include "plugin/ScopeRanges.h"
#include "plugin/ScopeTracker.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"

namespace {

// Long lines (a value may be a megabyte) are cut in the message.
constexpr qsizetype shownCharacters = 60;
// Looking up the blocks' entries asks whether to go on after this many blocks; a few milliseconds of work.
constexpr qint64 pieceBlocks = 4096;
// Looking up the entries takes this share of the work, in thousandths; the rest is the pass over the lines.
constexpr int lookUpShare = 500;

bool isMarker(QByteArrayView line)
{
    return line.size() == 1
        && (line.front() == ScopeTracker::openMarker || line.front() == ScopeTracker::closeMarker);
}

QString entryProblemText(LoadReport::Entry entry)
{
    switch (entry) {
    case LoadReport::Entry::RepeatedKey:
        return QStringLiteral("Schlüssel doppelt, gelesen wird nur der erste Eintrag");
    case LoadReport::Entry::NoValue:
        return QStringLiteral("Eintrag ohne Wertzeile am Dateiende");
    case LoadReport::Entry::WrittenNotRead:
        return QStringLiteral("der Parameter wird unter einem anderen Schlüssel gelesen");
    case LoadReport::Entry::UnknownKey:
        break;
    }
    return QStringLiteral("kein Parameter mit diesem Schlüssel");
}

QString problemText(const LoadReport::Finding& finding)
{
    switch (finding.reason) {
    case LoadReport::Reason::UnknownType:
        return finding.typeName.isEmpty()
            ? QStringLiteral("kein Plugintyp angegeben")
            : QStringLiteral("unbekannter Plugintyp „") + finding.typeName + QStringLiteral("“");
    case LoadReport::Reason::UnreadEntry:
        return entryProblemText(finding.entry);
    case LoadReport::Reason::MarkersOutOfOrder:
    case LoadReport::Reason::OtherLine:
        break;
    }
    return QStringLiteral("weder Eintrag noch Blockmarke");
}

QString shownText(const QString& text)
{
    return text.size() <= shownCharacters ? text : text.left(shownCharacters) + QStringLiteral("…");
}

} // namespace

// The lines that the lookups of a load use, and the type each block is read as (null: none is read).
struct LoadReport::Scan
{
    const TPluginReader& reader;
    const TPlugin& definitions;
    std::vector<bool> used;
    std::vector<const TPluginGroup*> blockTypes; // by scope; the header has none
    std::map<int, QString> typeNames; // by scope, as the blocks of no known type give them

    void markEntry(int keyLine)
    {
        // A key line that finds a value is never the last line.
        if (keyLine >= 0)
            used[size_t(keyLine)] = used[size_t(keyLine) + 1] = true;
    }

    void markParameters(const std::vector<std::unique_ptr<TPluginParameter>>& parameters, int scope)
    {
        for (const auto& parameter : parameters)
            markEntry(reader.fieldLine(parameter->loadName, scope));
    }

    // The first type of that name, compared exactly, as the type chooser selects it. False when the step
    // stopped the work.
    bool markBlocks(int blocks, const gui::files::ShareStep& step)
    {
        const QString typeKey = QString::fromLatin1(BlockValues::typeKey);
        blockTypes.assign(size_t(blocks) + 1, nullptr);
        return gui::files::inPieces(blocks, pieceBlocks, step, [&](qint64 begin, qint64 end) {
            for (int scope = int(begin) + 1; scope <= end; ++scope) {
                const int typeLine = reader.fieldLine(typeKey, scope);
                QString typeName = typeLine < 0 ? QString() : reader.line(typeLine + 1);
                const int index = definitions.typeNamed(typeName);
                if (index < 0) {
                    // Only these names are shown; keeping every block's would add a string per block to
                    // the memory a large file needs while it loads.
                    typeNames[scope] = std::move(typeName);
                    continue;
                }
                const TPluginGroup* type = definitions.groups[size_t(index)].get();
                blockTypes[size_t(scope)] = type;
                markEntry(typeLine);
                markParameters(type->parameters, scope);
            }
            return true;
        });
    }

    QString typeInOtherCase(const QString& name) const
    {
        const int index = definitions.typeNamedInAnyCase(name);
        return index < 0 ? QString() : definitions.groups[size_t(index)]->groupName;
    }

    // Why the key line of an entry is not used.
    Entry entryProblem(int keyLine, int scope) const
    {
        if (keyLine + 1 == reader.lineCount())
            return Entry::NoValue;
        const QString text = reader.line(keyLine);
        const auto readsKey = [&](const QString& key) {
            return TPluginReader::keyLineMatches(text, key) && reader.fieldLine(key, scope) >= 0;
        };
        if (scope > 0 && readsKey(QString::fromLatin1(BlockValues::typeKey)))
            return Entry::RepeatedKey;
        const auto& parameters = scope == 0 ? definitions.parameters : blockTypes[size_t(scope)]->parameters;
        if (std::any_of(parameters.begin(), parameters.end(),
                [&](const auto& parameter) { return readsKey(parameter->loadName); }))
            return Entry::RepeatedKey;
        const bool written = std::any_of(parameters.begin(), parameters.end(),
            [&](const auto& parameter) { return TPluginReader::keyLineMatches(text, parameter->saveName); });
        return written ? Entry::WrittenNotRead : Entry::UnknownKey;
    }
};

LoadReport LoadReport::of(const TPluginReader& reader, const TPlugin& definitions)
{
    return *of(reader, definitions, {});
}

LoadReport LoadReport::complete(const TPluginReader& reader, const TPlugin& definitions)
{
    return *take(reader, definitions, {}, true);
}

std::optional<LoadReport> LoadReport::of(
    const TPluginReader& reader, const TPlugin& definitions, const gui::files::ShareStep& step)
{
    return take(reader, definitions, step, false);
}

std::optional<LoadReport> LoadReport::take(const TPluginReader& reader, const TPlugin& definitions,
    const gui::files::ShareStep& step, bool everything)
{
    Scan scan {reader, definitions, std::vector<bool>(size_t(reader.lineCount())), {}, {}};
    scan.markParameters(definitions.parameters, 0);
    const int blocks = reader.CountScopes();
    if (!scan.markBlocks(std::max(blocks, 0), gui::files::partOf(step, 0, lookUpShare)))
        return std::nullopt;

    LoadReport report;
    report.keepsAll = everything;
    ScopeTracker scopes;
    bool outOfOrder = false;
    int line = 0;
    const bool done = gui::files::inPieces(reader.lineCount(), ScopeRanges::pieceLines,
        gui::files::partOf(step, lookUpShare, 1000), [&](qint64, qint64 end) {
            for (; line < end; ++line) {
                const QByteArrayView bytes = reader.lineBytes(line);
                const bool faultHere = !scopes.step(bytes) && !outOfOrder;
                outOfOrder = outOfOrder || faultHere;
                const int scope = scopes.counter();
                const bool keptWhole = blocks >= 0 && scope > 0 && !scan.blockTypes[size_t(scope)];
                if (keptWhole)
                    report.keep(scope, scan.typeNames.at(scope), line);
                // The markers of a readable file are written again, one pair per block.
                if (scan.used[size_t(line)] || bytes.isEmpty() || (blocks >= 0 && isMarker(bytes)))
                    continue;
                Finding finding {line, Reason::OtherLine, scope, QString()};
                const bool keyLine = KeyMatching::isKeyLine(bytes);
                if (blocks < 0 && (outOfOrder || scope > 0)) {
                    finding.reason = Reason::MarkersOutOfOrder;
                } else if (keptWhole) {
                    finding.reason = Reason::UnknownType;
                    finding.typeName = scan.typeNames.at(scope);
                } else if (keyLine) {
                    finding.reason = Reason::UnreadEntry;
                    finding.entry = scan.entryProblem(line, scope);
                }
                finding.carried = keptWhole || finding.reason == Reason::OtherLine
                    || (finding.reason == Reason::UnreadEntry && finding.entry == Entry::UnknownKey);
                if (finding.carried && !keptWhole)
                    report.carried.push_back({scope, line});
                // Only the message shows the text, and only for the findings it lists.
                if (faultHere || report.lists(finding.reason, finding.carried)) {
                    finding.text = reader.line(line);
                    if (finding.reason == Reason::UnknownType)
                        finding.typeInOtherCase = scan.typeInOtherCase(finding.typeName);
                    else if (scope > 0 && blocks >= 0 && scan.blockTypes[size_t(scope)])
                        finding.typeName = scan.blockTypes[size_t(scope)]->groupName;
                }
                if (faultHere)
                    report.fault = finding;
                const bool carriedEntry = finding.carried;
                report.add(std::move(finding));
                // An entry is reported by its key line; its value line goes with it, unless it is a line
                // of its own.
                const QByteArrayView next = reader.lineBytes(line + 1);
                if (keyLine && line + 1 < reader.lineCount() && !scan.used[size_t(line) + 1]
                    && !isMarker(next) && !KeyMatching::isKeyLine(next)) {
                    ++line;
                    if (carriedEntry)
                        report.carried.push_back({scope, line});
                }
            }
            return true;
        });
    if (!done)
        return std::nullopt;
    return report;
}

// Findings come in line order, so the first of a reason are the ones listed.
bool LoadReport::lists(Reason reason, bool carriedOne) const
{
    return keepsAll || listed[carriedOne][size_t(reason)].size() < size_t(listedFindings);
}

std::vector<LoadReport::Finding> LoadReport::findings() const
{
    std::vector<Finding> all;
    for (const Listed& ofKind : listed) {
        for (const std::vector<Finding>& ofReason : ofKind)
            all.insert(all.end(), ofReason.begin(), ofReason.end());
    }
    std::stable_sort(
        all.begin(), all.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return all;
}

void LoadReport::add(Finding finding)
{
    const bool carriedOne = finding.carried;
    ++count[carriedOne];
    if (lists(finding.reason, carriedOne))
        listed[carriedOne][size_t(finding.reason)].push_back(std::move(finding));
}

void LoadReport::keep(int scope, const QString& typeName, int line)
{
    if (kept.empty() || kept.back().scope != scope)
        kept.push_back({scope, typeName});
    carried.push_back({scope, line});
}

QStringList LoadReport::describe(
    const QString& headerTitle, const std::function<QString(int)>& blockTitle) const
{
    return describe(false, headerTitle, blockTitle);
}

QStringList LoadReport::describeCarried(
    const QString& headerTitle, const std::function<QString(int)>& blockTitle) const
{
    return describe(true, headerTitle, blockTitle);
}

QStringList LoadReport::describe(
    bool carriedOnes, const QString& headerTitle, const std::function<QString(int)>& blockTitle) const
{
    QStringList lines;
    // The faulty marker is named even when more lines than can be listed stand before it.
    const bool faultFirst = !carriedOnes && fault;
    if (faultFirst) {
        const QString why = fault->text == QStringLiteral(">")
            ? QStringLiteral("ein „>“ beginnt einen Block, bevor der vorige mit „<“ geendet hat")
            : QStringLiteral("ein „<“ ohne „>“ davor: hier ist kein Block offen");
        lines << QStringLiteral("Zeile %1: %2 (hier geraten die Blockmarken in falsche Reihenfolge: %3)")
                     .arg(fault->line + 1)
                     .arg(fault->text, why);
    }
    // In file order. The first `listedFindings` of each reason are kept, so the first of all are among them.
    std::vector<const Finding*> inOrder;
    for (const std::vector<Finding>& ofReason : listed[carriedOnes]) {
        for (const Finding& finding : ofReason)
            inOrder.push_back(&finding);
    }
    std::sort(
        inOrder.begin(), inOrder.end(), [](const Finding* a, const Finding* b) { return a->line < b->line; });
    for (const Finding* finding : inOrder) {
        if (lines.size() == listedFindings)
            break;
        if (!faultFirst || finding->line != fault->line)
            lines << describe(*finding, headerTitle, blockTitle);
    }
    if (count[carriedOnes] > lines.size())
        lines << QStringLiteral("… und %1 weitere").arg(count[carriedOnes] - lines.size());
    return lines;
}

QString LoadReport::describe(
    const Finding& finding, const QString& headerTitle, const std::function<QString(int)>& blockTitle)
{
    QString why;
    if (finding.reason == Reason::MarkersOutOfOrder) {
        why = QStringLiteral("Blockmarken in falscher Reihenfolge, kein Block lesbar");
    } else {
        // Blocks are named only where they were read.
        why = finding.scope == 0
            ? headerTitle
            : QStringLiteral("Block „") + blockTitle(finding.scope) + QStringLiteral("“");
        why += QStringLiteral(": ") + problemText(finding);
    }
    return QStringLiteral("Zeile %1: %2 (%3)").arg(finding.line + 1).arg(shownText(finding.text), why);
}

QString LoadReport::message(
    const QString& path, const QStringList& described, const QStringList& carried, int markerFault)
{
    QString text
        = QStringLiteral("Die Datei ") + path + QStringLiteral(" enthält Inhalte, die modBench nicht kennt.");
    if (!carried.isEmpty()) {
        text += QStringLiteral(" Sie werden beim Speichern unverändert übernommen:");
        for (const QString& line : carried)
            text += QStringLiteral("\r\n") + line;
    }
    if (!described.isEmpty()) {
        // A file whose markers are out of order is never saved into: nothing of it would be dropped.
        if (markerFault >= 0) {
            text += carried.isEmpty() ? QStringLiteral(" ") : QStringLiteral("\r\n");
            text += QStringLiteral(
                "Ab Zeile %1 stehen ihre Blockmarken in falscher Reihenfolge: modBench hat ihre Blöcke nicht "
                "gelesen und speichert nicht in diese Datei, nur mit „Speichern unter...“ in eine andere:")
                        .arg(markerFault + 1);
        } else {
            text += carried.isEmpty() ? QStringLiteral(" Sie") : QStringLiteral("\r\nDiese Inhalte");
            text += QStringLiteral(" würden beim Speichern nicht mitgeschrieben:");
        }
        for (const QString& line : described)
            text += QStringLiteral("\r\n") + line;
    }
    return text;
}

QString LoadReport::question(const QString& path, const QStringList& described)
{
    return message(path, described) + QStringLiteral("\r\nTrotzdem speichern?");
}

QString LoadReport::markerFaultMessage(const QString& path, int line)
{
    return QStringLiteral("Die Datei ") + path
        + QStringLiteral(
            " wird nicht überschrieben: Ab Zeile %1 stehen ihre Blockmarken in falscher "
            "Reihenfolge, daher hat modBench ihre Blöcke nicht gelesen. Speichern Sie das Plugin "
            "mit „Speichern unter...“ in eine andere Datei.")
              .arg(line + 1);
}

QString LoadReport::binaryMessage(const QString& path)
{
    return QStringLiteral("Die Datei ") + path
        + QStringLiteral(" sieht nicht wie eine Plugindatei aus (sie enthält Binärdaten).");
}

QString LoadReport::binaryQuestion(const QString& path)
{
    return binaryMessage(path)
        + QStringLiteral("\r\nBeim Speichern wird sie als Plugindatei neu geschrieben. Trotzdem speichern?");
}
