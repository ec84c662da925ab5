#include "plugin/TPluginReader.h"

#include <new>

#include "plugin/KeyLineIndex.h"
#include "plugin/KeyMatching.h"
#include "plugin/ScopeTracker.h"

TPluginReader::TPluginReader() = default;

TPluginReader::~TPluginReader() = default;

std::unique_ptr<TPluginReader> TPluginReader::read(const QString& path)
{
    return fromText(gui::TextReader::ReadFile(path));
}

std::unique_ptr<TPluginReader> TPluginReader::read(QIODevice* device)
{
    return fromText(gui::TextReader::Read(device));
}

QString TPluginReader::GetField(const QString& key, int scope, const QString& defaultValue) const
{
    const int keyLine = fieldLine(key, scope);
    return keyLine < 0 ? defaultValue : line(keyLine + 1);
}

int TPluginReader::fieldLine(const QString& key, int scope) const
{
    if (scope < 0)
        return -1;
    QVarLengthArray<char, 64> matchedKey;
    if (!matchedForm(key, matchedKey))
        return -1;
    return keyIndex().firstMatch(scope, QByteArrayView(matchedKey.constData(), matchedKey.size()));
}

int TPluginReader::CountScopes() const
{
    ScopeTracker scopes;
    for (int index = 0; index < lineCount(); ++index) {
        if (!scopes.step(text.lineBytes(index)))
            return -1;
    }
    return scopes.counter();
}

int TPluginReader::lineCount() const
{
    return text.lineCount();
}

QString TPluginReader::line(int index) const
{
    return text.line(index);
}

QByteArrayView TPluginReader::lineBytes(int index) const
{
    return text.lineBytes(index);
}

// "First occurrence at character 1, 2 or 3" is the same as "occurs at character 1, 2 or 3": an earlier
// occurrence would be one of these too.
bool TPluginReader::keyLineMatches(const QString& keyLine, const QString& key)
{
    if (!keyLine.startsWith(u'-'))
        return false;
    const QString line = lowerKey(keyLine) + QLatin1Char(KeyMatching::blank);
    const QString wanted = lowerKey(key) + QLatin1Char(KeyMatching::blank);
    for (qsizetype start = 0; start < KeyMatching::keyStarts; ++start) {
        if (QStringView(line).mid(start).startsWith(wanted))
            return true;
    }
    return false;
}

std::unique_ptr<TPluginReader> TPluginReader::fromText(std::unique_ptr<gui::TextReader> lines)
{
    if (!lines)
        return nullptr;
    auto reader = std::make_unique<TPluginReader>();
    reader->text = std::move(*lines);
    // Built now, so that a file whose index does not fit into memory is a failed read.
    try {
        reader->keyIndex();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return reader;
}

// The simple lower-case mapping, one character at a time (no special casing that changes the length).
QString TPluginReader::lowerKey(const QString& key)
{
    QString lowered(key.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < key.size(); ++i)
        lowered[i] = key[i].toLower();
    return lowered;
}

// The key as lines are matched with it. The lines hold only characters up to U+00FF, so a key with any
// other character finds nothing: false.
bool TPluginReader::matchedForm(const QString& key, QVarLengthArray<char, 64>& matchedKey)
{
    matchedKey.reserve(key.size() + 1);
    for (const QChar c : key) {
        const char16_t lower = c.toLower().unicode();
        if (lower > 0xFF)
            return false;
        matchedKey.append(static_cast<char>(lower));
    }
    matchedKey.append(KeyMatching::blank);
    return true;
}

const KeyLineIndex& TPluginReader::keyIndex() const
{
    if (!index)
        index = std::make_unique<KeyLineIndex>(text);
    return *index;
}
