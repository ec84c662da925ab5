#include "plugin/FieldValues.h"

#include <algorithm>
#include <optional>

#include <QList>

#include "gui/TextWriter.h"
#include "plugin/KeyMatching.h"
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
std::vector<char32_t> unwritable(const QString& value)
{
    std::vector<char32_t> found;
    // Nearly every value is carried whole: looked at once, without decoding it.
    if (std::all_of(value.cbegin(), value.cend(), [](QChar c) { return carried(c.unicode()); }))
        return found;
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
    texts.reserve(parameters.size());
    for (const auto& param : parameters) {
        if (param->loadName == QLatin1String(nameKey))
            nameRow = static_cast<int>(texts.size());
        texts.push_back(param->defaultValue);
    }
}

const TPluginParameter& FieldValues::parameter(int index) const
{
    return *(*parameters)[static_cast<size_t>(index)];
}

void FieldValues::setText(int index, const QString& text)
{
    texts[static_cast<size_t>(index)] = text;
}

const QString& FieldValues::value(int index) const
{
    const QString& shown = text(index);
    return shown.isEmpty() ? parameter(index).defaultValue : shown;
}

void FieldValues::setValue(int index, const QString& value)
{
    setText(index, value.isEmpty() ? parameter(index).defaultValue : value);
}

void FieldValues::read(int index, const TPluginReader& reader, int scope)
{
    const TPluginParameter& param = parameter(index);
    setValue(index, reader.GetField(param.loadName, scope, param.defaultValue));
}

void FieldValues::read(const TPluginReader& reader, int scope)
{
    for (int index = 0; index < count(); ++index)
        read(index, reader, scope);
}

void FieldValues::write(int index, gui::TextWriter& stream) const
{
    const QString& written = value(index);
    if (written.isEmpty())
        return;
    stream.WriteLine(keyMark, parameter(index).saveName);
    stream.WriteLine(written);
}

void FieldValues::write(gui::TextWriter& stream) const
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

bool FieldValues::atDefaults() const
{
    for (int index = 0; index < count(); ++index) {
        if (value(index) != parameter(index).defaultValue)
            return false;
    }
    return true;
}

// The format has no escape: a value is read back as written unless it is a scope marker, holds a
// character that is not one byte or that ends or splits a line, or passes for a key line of its scope.
std::vector<UnreadableValue> FieldValues::notReadBack(int block) const
{
    std::vector<UnreadableValue> found;
    for (int index = 0; index < count(); ++index) {
        const QString& checked = value(index);
        std::vector<char32_t> characters = unwritable(checked);
        if (characters.empty() && !taken(checked))
            continue;
        const std::optional<char32_t> first
            = characters.empty() ? std::nullopt : std::optional<char32_t>(characters.front());
        found.push_back({block, index, first, std::move(characters)});
    }
    return found;
}

bool FieldValues::taken(const QString& value) const
{
    if (value == QLatin1String(">") || value == QLatin1String("<"))
        return true;
    if (!KeyMatching::isKeyLine(value))
        return false;
    for (const auto& param : *parameters) {
        if (TPluginReader::keyLineMatches(value, param->loadName))
            return true;
    }
    return false;
}
