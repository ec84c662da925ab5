#include "plugin/TPluginReader.h"

#include <new>

#include <QVarLengthArray>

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
    if (!KeyMatching::matchedForm(key, matchedKey))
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

bool TPluginReader::keyLineMatches(const QString& keyLine, const QString& key)
{
    return KeyMatching::matches(QStringView(keyLine), QStringView(key));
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

const KeyLineIndex& TPluginReader::keyIndex() const
{
    if (!index)
        index = std::make_unique<KeyLineIndex>(text);
    return *index;
}
