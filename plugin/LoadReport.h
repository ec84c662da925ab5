#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "gui/files/ShareStep.h"

class TPlugin;
class TPluginGroup;
class TPluginReader;
class ReadLines;

// What of a file the definitions do not read. Loading reads the header's parameters, each block's type
// entry and, when that names a known type, the type's parameters; every other non-empty line of the file is
// a finding, with the reason why it is not read. Most findings are carried: the page keeps their lines and
// writes them back unchanged. The others a save would drop: a second entry of a key already read (writing
// both would leave a stale value the game might read), an entry under a key a parameter writes but does not
// read (it writes that key itself), a key line without a value line, and everything after a marker out of
// order.
class LoadReport
{
public:
    enum class Reason {
        MarkersOutOfOrder, // no block of the file is read
        UnknownType, // the block becomes one of the first type, at its defaults
        UnreadEntry, // see Entry
        OtherLine, // neither an entry nor a block marker
    };

    // Why an entry is not read.
    enum class Entry {
        UnknownKey, // no parameter of its scope reads the key
        RepeatedKey, // an earlier entry of the scope has the key
        WrittenNotRead, // a parameter writes the key but reads another one
        NoValue, // the last line of the file, with no value line after it
    };

    struct Finding
    {
        int line; // from 0
        Reason reason;
        int scope; // 0 the header, k the k-th block
        QString text;
        // UnknownType: the name the block gives (empty when it gives none). In a block of a known type: that
        // type's name.
        QString typeName {};
        Entry entry = Entry::UnknownKey;
        // UnknownType: the known type whose name differs from the block's only in letter case, if any.
        QString typeInOtherCase {};
        bool carried = false;
    };

    // A line that a save writes back unchanged: in its scope after the scope's own entries or, for a block
    // of no known type, as one of the block's lines.
    struct CarriedLine
    {
        int scope;
        int line; // from 0
    };

    // A block whose type entry names no type: all its lines are kept as they are.
    struct KeptBlock
    {
        int scope;
        QString typeName; // as the block gives it; empty when it gives none
    };

    // At most this many findings are listed in a message; the rest are counted.
    static constexpr int listedFindings = 15;

    // How many findings a report keeps: the first `listedFindings` of each reason, for a message, or all,
    // for checking files outside the window.
    enum class Extent { Listed, Complete };

    // The lines that reading the values left over (`used`), taken in one pass; none when `step` stopped the
    // work.
    static std::optional<LoadReport> of(const TPluginReader& reader, const TPlugin& definitions,
        const ReadLines& used, const gui::files::ShareStep& step = {}, Extent extent = Extent::Listed);

    bool isEmpty() const { return count[0] + count[1] == 0; }
    // The findings kept, in line order: all of them in a complete report.
    std::vector<Finding> findings() const;
    // The first line at which the markers are out of order (from 0): a marker that opens a block inside a
    // block or closes one outside a block; -1 when they are in order.
    int markerFault() const { return fault ? fault->line : -1; }
    // In file order.
    const std::vector<CarriedLine>& carriedLines() const { return carried; }
    const std::vector<KeptBlock>& keptBlocks() const { return kept; }

    // The lines of the message about what a save would drop: one per listed finding, such as "Zeile 12:
    // - lizenz (Block „Windmühle“: Schlüssel doppelt, gelesen wird nur der erste Eintrag)", then "… und N
    // weitere" for the findings not listed. The header is named by `headerTitle`, block k by
    // `blockTitle(k)`, its tab text. The first marker out of order comes first, the other findings follow
    // in file order.
    QStringList describe(const QString& headerTitle, const std::function<QString(int)>& blockTitle) const;
    // The same for the findings a save writes back unchanged.
    QStringList describeCarried(
        const QString& headerTitle, const std::function<QString(int)>& blockTitle) const;

    // What the window and the command-line check say of one finding, after its line number: its text,
    // then its scope and why it is not read, such as "- lizenz (Block „Windmühle“: Schlüssel doppelt,
    // gelesen wird nur der erste Eintrag)". The finding's text must be kept (see findings()).
    static QString findingText(
        const Finding& finding, const QString& headerTitle, const std::function<QString(int)>& blockTitle);
    // The same for the first marker out of order (markerFault() >= 0).
    QString markerFaultText() const;

    // The message shown after loading, naming what is carried and what a save would drop, or, for a file
    // whose markers are out of order from line `markerFault` (from 0) on, that it is not saved into; the
    // question asked before the first save into the file, about what it would drop.
    static QString message(const QString& path, const QStringList& described, const QStringList& carried = {},
        int markerFault = -1);
    static QString question(const QString& path, const QStringList& described);
    // Why a save into the file from which a page with markers out of order was loaded is refused.
    static QString markerFaultMessage(const QString& path, int line);
    // The message after loading a file that does not look like text, and the question before a save
    // replaces it.
    static QString binaryMessage(const QString& path);
    static QString binaryQuestion(const QString& path);

private:
    struct Scan;

    using Listed = std::array<std::vector<Finding>, size_t(Reason::OtherLine) + 1>;

    QStringList describe(
        bool carriedOnes, const QString& headerTitle, const std::function<QString(int)>& blockTitle) const;

    // Whether a finding of this kind is kept for the message; the others are only counted.
    bool lists(Reason reason, bool carriedOne) const;
    void add(Finding finding);
    // A line of a block of no known type.
    void keep(int scope, const QString& typeName, int line);

    // A file may hold millions of lines the program does not know: only those that can be listed are kept,
    // the first `listedFindings` of each reason, apart for the dropped (0) and the carried ones (1); a
    // complete report keeps all.
    std::array<Listed, 2> listed;
    std::array<qint64, 2> count {0, 0};
    bool keepsAll = false;
    std::optional<Finding> fault;
    std::vector<CarriedLine> carried;
    std::vector<KeptBlock> kept;
};
