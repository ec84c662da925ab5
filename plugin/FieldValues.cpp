/*
 * Keeps one text per parameter, packed in a single byte array: `ends` marks where each text stops,
 * and `wide` holds those with a character beyond U+00FF. fill builds all three together, for the
 * constructor and for reading a whole scope, while setText splices a single text and moves the
 * ends behind it. An empty text without a wide entry stands for the default, which value,
 * valueView, shownValue and write put in its place. notReadBack holds the resulting values against
 * what the line format can return.
 */
#include "plugin/FieldValues.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <QList>
#include <QVarLengthArray>

#include "gui/files/TextWriter.h"
#include "plugin/KeyMatching.h"
#include "plugin/ReadLines.h"
#include "plugin/ShownText.h"
#include "plugin/TPluginParameter.h"
#include "plugin/TPluginReader.h"

namespace {

// Whether the one-byte format carries a character back: not beyond one byte, and not one that ends or
// splits a line when read.
bool carried(char32_t c)
{
    return c <= 0xFF && c != U'\r' && c != U'\n' && c != U'\0';
}

// The characters the format cannot carry back, each once.
template <typename Text> bool isMarker(Text value)
{
    return value == QLatin1String(">") || value == QLatin1String("<");
}

// A one-byte text of characters the format carries, neither a marker nor a key line: it reads back as
// written, whatever the keys of its scope.
bool plainlyReadBack(QLatin1String text)
{
    // The cast matters where char is signed: without it a byte above 0x7F would widen to a huge
    // char32_t and count as not carried.
    return std::all_of(
               text.begin(), text.end(), [](char c) { return carried(static_cast<unsigned char>(c)); })
        && !isMarker(text) && !KeyMatching::isKeyLine(QByteArrayView(text.data(), text.size()));
}

bool oneByte(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

std::vector<char32_t> unwritable(QStringView value)
{
    std::vector<char32_t> found;
    // Nearly every value is carried whole: looked at once, without decoding it.
    if (std::all_of(value.begin(), value.end(), [](QChar c) { return carried(c.unicode()); }))
        return found;
    // Decoded to whole code points, so a surrogate pair is reported as one character, not as two
    // halves.
    for (const char32_t c : value.toUcs4()) {
        if (!carried(c) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
    }
    return found;
}

} // namespace

QString FieldValues::keyLine(const QString& key)
{
    return keyMark.toString() + key;
}

FieldValues::FieldValues(const Parameters& parameters)
    : parameters(&parameters)
{
    // `param` refers to the element inside the vector, so its distance from data() is its index. A
    // later parameter with the same load name replaces an earlier one.
    for (const auto& param : parameters) {
        if (param->loadName == QLatin1String(nameKey))
            nameRow = static_cast<int>(&param - parameters.data());
    }
    fill([](int) { return QByteArrayView(); });
}

// Works in two passes: the first asks `found` for every text and adds up the sizes, so that the
// bytes need one allocation; the second appends them. The views must stay valid until then and
// must not point into `bytes`, which is cleared in between. Texts "ab", an empty one with an empty
// default, and "c" give the bytes "abc" and the ends 2, 2, 3.
template <typename Found> void FieldValues::fill(const Found& found)
{
    const int texts = static_cast<int>(parameters->size());
    QVarLengthArray<QByteArrayView, 64> given(texts);
    qsizetype size = 0;
    for (int index = 0; index < texts; ++index) {
        given[index] = found(index);
        // A wide default is counted too, although it goes to `wide`; the reserve is then merely
        // larger than needed.
        size += given[index].isEmpty() ? parameter(index).defaultValue.size() : given[index].size();
    }
    bytes.clear();
    bytes.reserve(size);
    ends.clear();
    ends.reserve(static_cast<size_t>(texts));
    wide.clear();
    for (int index = 0; index < texts; ++index) {
        const QString& fallback = parameter(index).defaultValue;
        if (!given[index].isEmpty())
            bytes.append(given[index]);
        else if (oneByte(fallback))
            std::transform(fallback.begin(), fallback.end(), std::back_inserter(bytes),
                [](QChar c) { return static_cast<char>(c.unicode()); });
        else
            wide.emplace_back(index, fallback);
        // Pushed for a wide text as well, repeating the previous end: its place stays empty and
        // `ends` keeps one entry per parameter.
        ends.push_back(static_cast<quint32>(bytes.size()));
    }
}

const TPluginParameter& FieldValues::parameter(int index) const
{
    return *(*parameters)[static_cast<size_t>(index)];
}

// A text starts where the one before it ends. The view points into `bytes` and holds only until
// they change.
QLatin1String FieldValues::narrow(int index) const
{
    const qsizetype start = index == 0 ? 0 : ends[static_cast<size_t>(index) - 1];
    return QLatin1String(bytes.constData() + start, ends[static_cast<size_t>(index)] - start);
}

const QString* FieldValues::wideText(int index) const
{
    for (const auto& [at, text] : wide) {
        if (at == index)
            return &text;
    }
    return nullptr;
}

QString FieldValues::text(int index) const
{
    const QString* kept = wideText(index);
    return kept ? *kept : QString(narrow(index));
}

void FieldValues::setText(int index, const QString& text)
{
    // Dropped whichever form the new text takes, so an index never has two wide entries and a
    // narrow text is not hidden by an old wide one.
    std::erase_if(wide, [index](const auto& entry) { return entry.first == index; });
    const bool narrowed = oneByte(text);
    if (!narrowed)
        wide.emplace_back(index, text);
    const QByteArray stored = narrowed ? text.toLatin1() : QByteArray();
    const QLatin1String old = narrow(index);
    // Taken before the replace, which may move the buffer; afterwards only the size stored in
    // `old` is used, not its data.
    const qsizetype start = old.data() - bytes.constData();
    bytes.replace(start, old.size(), stored);
    // Signed, since a text may shrink: with ends 2, 5, 6, replacing text 1 by a single byte gives
    // a shift of -2 and ends 2, 3, 4.
    const auto shift = static_cast<qint64>(stored.size()) - old.size();
    for (auto end = ends.begin() + index; end != ends.end(); ++end)
        *end = static_cast<quint32>(*end + shift);
}

QString FieldValues::value(int index) const
{
    QString shown = text(index);
    return shown.isEmpty() ? parameter(index).defaultValue : shown;
}

QString FieldValues::shownValue(int index) const
{
    if (const QString* kept = wideText(index))
        return ShownText::cut(*kept);
    const QLatin1String bytes = narrow(index);
    return bytes.isEmpty() ? ShownText::cut(parameter(index).defaultValue) : ShownText::cut(bytes);
}

// Only a one-byte text is widened into `scratch`; a wide text and a default are viewed where they
// are kept. A loop can pass the same `scratch` each time if it is done with the previous view.
QStringView FieldValues::valueView(int index, QString& scratch) const
{
    if (const QString* kept = wideText(index))
        return *kept;
    const QLatin1String shown = narrow(index);
    if (shown.isEmpty())
        return parameter(index).defaultValue;
    scratch.resize(shown.size());
    std::transform(shown.begin(), shown.end(), scratch.begin(), [](char c) { return QChar(QLatin1Char(c)); });
    return scratch;
}

QLatin1String FieldValues::oneByteText(int index) const
{
    // A wide text keeps nothing in the bytes.
    return narrow(index);
}

// Stores the default's own text, whereas setText with an empty text leaves the place empty; value
// gives the same for both.
void FieldValues::setValue(int index, const QString& value)
{
    setText(index, value.isEmpty() ? parameter(index).defaultValue : value);
}

void FieldValues::read(int index, const TPluginReader& reader, int scope)
{
    const TPluginParameter& param = parameter(index);
    setValue(index, reader.GetField(param.loadName, scope, param.defaultValue));
}

// Made in one go from the file's bytes, without a text of its own per value.
void FieldValues::read(const TPluginReader& reader, int scope, ReadLines* used)
{
    fill([&](int index) {
        const int keyLine = reader.fieldLine(parameter(index).loadName, scope);
        // Called for a parameter without an entry too, with the negative line that fieldLine gave.
        if (used)
            used->useEntry(keyLine);
        // The value stands on the line after its key line. A missing entry and an empty value line
        // both give no bytes, so fill takes the default.
        return keyLine < 0 ? QByteArrayView() : reader.lineBytes(keyLine + 1);
    });
}

void FieldValues::write(int index, gui::files::TextWriter& stream) const
{
    const QString* kept = wideText(index);
    const QLatin1String shown = narrow(index);
    // Left out only when text and default are both empty; an empty text with a default is written
    // as that default.
    if (!kept && shown.isEmpty() && parameter(index).defaultValue.isEmpty())
        return;
    // Entries are looked up by loadName but written under saveName.
    stream.WriteLine(keyMark, parameter(index).saveName);
    if (kept)
        stream.WriteLine(*kept);
    else if (!shown.isEmpty())
        stream.WriteLine(shown);
    else
        stream.WriteLine(parameter(index).defaultValue);
}

void FieldValues::write(gui::files::TextWriter& stream) const
{
    for (int index = 0; index < count(); ++index)
        write(index, stream);
}

QString FieldValues::name() const
{
    if (nameRow < 0)
        return QString::fromLatin1(notNameable);
    const QString named = value(nameRow);
    return named.isEmpty() ? QString::fromLatin1(unnamed) : named;
}

QString FieldValues::shownName() const
{
    // Empty both without a name parameter and with an empty name; name() then tells the two apart.
    const QString named = nameRow < 0 ? QString() : shownValue(nameRow);
    return named.isEmpty() ? name() : named;
}

bool FieldValues::atDefaults() const
{
    QString scratch;
    for (int index = 0; index < count(); ++index) {
        if (valueView(index, scratch) != parameter(index).defaultValue)
            return false;
    }
    return true;
}

// The format has no escape: a value is read back as written unless it is a scope marker, holds a
// character that is not one byte or that ends or splits a line, or passes for a key line of its scope.
std::vector<UnreadableValue> FieldValues::notReadBack(int block) const
{
    std::vector<UnreadableValue> found;
    QString scratch;
    for (int index = 0; index < count(); ++index) {
        // Nearly every text is one that plainly reads back: looked at in the bytes it is kept in.
        const QLatin1String kept = narrow(index);
        // An empty text takes the longer way because the default it stands for has not been looked
        // at yet.
        if (!kept.isEmpty() && !wideText(index) && plainlyReadBack(kept))
            continue;
        const QStringView checked = valueView(index, scratch);
        std::vector<char32_t> characters = unwritable(checked);
        if (characters.empty() && !taken(checked))
            continue;
        // Read before the list is moved into the result. It stays unset when every character can
        // be carried but the whole value passes for a marker or a key line.
        const std::optional<char32_t> first
            = characters.empty() ? std::nullopt : std::optional<char32_t>(characters.front());
        found.push_back({block, index, first, std::move(characters)});
    }
    return found;
}

// A value in the form of a key line is taken only when it matches the load name of a parameter of
// this column; with any other key it does not count.
bool FieldValues::taken(QStringView value) const
{
    if (isMarker(value))
        return true;
    if (!KeyMatching::isKeyLine(value))
        return false;
    for (const auto& param : *parameters) {
        if (KeyMatching::matches(value, param->loadName))
            return true;
    }
    return false;
}
