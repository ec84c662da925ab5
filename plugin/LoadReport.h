#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "gui/ShareStep.h"

class TPlugin;
class TPluginGroup;
class TPluginReader;

// What a save of a freshly loaded page would not write back. Loading reads the header's parameters, each
// block's type entry and, when that names a known type, the type's parameters; saving writes only what was
// read. Every other non-empty line of the file is a finding, with the reason why it is not read.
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
    };

    // At most this many findings are listed in a message; the rest are counted.
    static constexpr int listedFindings = 15;

    // Looks up what a page loading the reader looks up, then takes the lines left over in one pass.
    static LoadReport of(const TPluginReader& reader, const TPlugin& definitions);
    // The same in pieces, asking `step` between them; none when the step stopped the work.
    static std::optional<LoadReport> of(
        const TPluginReader& reader, const TPlugin& definitions, const gui::ShareStep& step);

    // Every finding, each with what only a message shows worked out, for checking files outside the window.
    static LoadReport complete(const TPluginReader& reader, const TPlugin& definitions);

    bool isEmpty() const { return count == 0; }
    // The findings kept, in line order: all of them in a complete report.
    std::vector<Finding> findings() const;
    // The line of the first marker out of order (opening inside a block or closing outside one); -1 when
    // the markers keep their order.
    int markerBreakLine() const { return markerBreak; }

    // The lines of the message: one per listed finding, such as "Zeile 12: - lizenz (Block „Windmühle“:
    // kein Parameter mit diesem Schlüssel)", then "… und N weitere" for the findings not listed. The header
    // is named by `headerTitle`, block k by `blockTitle(k)`, its tab text. The findings are grouped by
    // reason in the order of the enumeration, by line within a reason.
    QStringList describe(const QString& headerTitle, const std::function<QString(int)>& blockTitle) const;

    // The message shown after loading and the question asked before the first save into the file.
    static QString message(const QString& path, const QStringList& described);
    static QString question(const QString& path, const QStringList& described);

private:
    struct Scan;

    static std::optional<LoadReport> take(
        const TPluginReader& reader, const TPlugin& definitions, const gui::ShareStep& step, bool everything);

    static QString describe(
        const Finding& finding, const QString& headerTitle, const std::function<QString(int)>& blockTitle);

    // Whether a finding of this reason is kept for the message; the others are only counted.
    bool lists(Reason reason) const;
    void add(Finding finding);

    // A file may hold millions of lines the program does not know: only those that can be listed are kept,
    // the first `listedFindings` of each reason.
    std::array<std::vector<Finding>, size_t(Reason::OtherLine) + 1> listed;
    qint64 count = 0;
    bool keepsAll = false;
    int markerBreak = -1;
};
