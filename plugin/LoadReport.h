#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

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
        // UnknownType: the name the block gives (empty when it gives none).
        QString typeName {};
        Entry entry = Entry::UnknownKey;
    };

    // At most this many findings are listed in a message; the rest are counted.
    static constexpr int listedFindings = 15;

    // Looks up what a page loading the reader looks up, then takes the lines left over in one pass.
    static LoadReport of(const TPluginReader& reader, const TPlugin& definitions);

    bool isEmpty() const { return found.empty(); }
    // Grouped by reason in the order of the enumeration, by line within a reason.
    const std::vector<Finding>& findings() const { return found; }

    // One line per finding, such as "Zeile 12: - lizenz (Block „Windmühle“: kein Parameter mit diesem
    // Schlüssel)"; the header is named by `headerTitle`, block k by `blockTitle(k)`, its tab text.
    QStringList describe(const QString& headerTitle, const std::function<QString(int)>& blockTitle) const;

    // The message shown after loading and the question asked before the first save into the file.
    static QString message(const QString& path, const QStringList& described);
    static QString question(const QString& path, const QStringList& described);

private:
    struct Scan;

    static QString describe(
        const Finding& finding, const QString& headerTitle, const std::function<QString(int)>& blockTitle);

    std::vector<Finding> found;
};
