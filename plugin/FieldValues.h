#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "plugin/UnreadableValue.h"

namespace gui::files {
class TextWriter;
} // namespace gui::files

class TPluginParameter;
class ReadLines;
class TPluginReader;

// The values of one column of a form (the header, or one plugin type of a block): one text per parameter,
// in the parameters' order, as read from a file or typed. An empty text stands for the parameter's default
// value, in both directions.
class FieldValues
{
public:
    using Parameters = std::vector<std::unique_ptr<TPluginParameter>>;

    // The load name of the parameter whose value names a block, and the names of blocks without one.
    static constexpr const char* nameKey = "name";
    static constexpr const char* unnamed = "<unnamed>";
    static constexpr const char* notNameable = "<not nameable>";

    // The key line that stands before a value in a plugin file: this mark, then the key.
    static constexpr QStringView keyMark = u"- ";
    static QString keyLine(const QString& key);

    // Every text starts as its parameter's default, as a new field shows it.
    explicit FieldValues(const Parameters& parameters);

    int count() const { return static_cast<int>(ends.size()); }
    const TPluginParameter& parameter(int index) const;
    // The text as a field shows it.
    QString text(int index) const;
    void setText(int index, const QString& text);
    // The text, or the default when the text is empty.
    QString value(int index) const;
    // The value cut as a line or a label shows it (ShownText): of a value of megabytes only what is shown
    // is widened.
    QString shownValue(int index) const;
    // The value without a copy of its own: a view of the default, of a text, or of `scratch` made to hold
    // it; valid until this column or `scratch` changes.
    QStringView valueView(int index, QString& scratch) const;
    // The texts as they are kept, for looking at millions of them without a copy of each: the one-byte texts
    // one after another, text i ending at keptEnds()[i] (a wide text, and an empty one, is empty there), and
    // the wide texts, null for a one-byte one.
    QLatin1String keptBytes() const { return QLatin1String(bytes.constData(), bytes.size()); }
    const std::vector<quint32>& keptEnds() const { return ends; }
    bool hasWideTexts() const { return !wide.empty(); }
    const QString* wideText(int index) const;
    // Every wide text with its index, in no particular order.
    const std::vector<std::pair<int, QString>>& keptWideTexts() const { return wide; }
    // The bytes of a text of one byte per character, without a copy; empty for the default and for a text
    // with a wider character, which valueView gives. Searches look at the bytes as they are kept.
    QLatin1String oneByteText(int index) const;
    // An empty value sets the default.
    void setValue(int index, const QString& value);
    // The value under the parameter's load name in `scope`, or the default.
    void read(int index, const TPluginReader& reader, int scope);
    // Every value from `scope`; `used` records the lines they came from.
    void read(const TPluginReader& reader, int scope, ReadLines* used = nullptr);
    // The parameter's entry, or nothing when the value is empty.
    void write(int index, gui::files::TextWriter& stream) const;
    void write(gui::files::TextWriter& stream) const;

    // The index of the last parameter loaded as "name"; -1 when there is none.
    int nameIndex() const { return nameRow; }
    // The value of the name parameter, "<unnamed>" when it is empty, "<not nameable>" without one.
    QString name() const;
    // The name cut as a tab or a line shows it (ShownText).
    QString shownName() const;
    // True when every value is its parameter's default.
    bool atDefaults() const;
    // Every value a reload would not give back unchanged; `block` is copied into each.
    std::vector<UnreadableValue> notReadBack(int block) const;

private:
    bool taken(QStringView value) const;
    // Text `index` as it is kept: the bytes of a one-byte text.
    QLatin1String narrow(int index) const;
    // Every text anew: `found(index)` gives the bytes of text `index`, or none for the parameter's default.
    template <typename Found> void fill(const Found& found);

    const Parameters* parameters;
    // Every text one after another, one byte per character, ending at `ends[i]`: a page holds millions of
    // texts, and one allocation per column in place of one per text is most of its memory.
    QByteArray bytes;
    std::vector<quint32> ends;
    // The few texts with a character beyond one byte (typed or pasted; a file holds none), by index; their
    // place in `bytes` is empty.
    std::vector<std::pair<int, QString>> wide;
    int nameRow = -1;
};
