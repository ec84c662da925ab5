#include "plugin/TPluginReader.h"

#include <new>

#include <QVarLengthArray>

#include "plugin/KeyLineIndex.h"
#include "plugin/KeyMatching.h"

TPluginReader::TPluginReader() = default;

TPluginReader::~TPluginReader() = default;

namespace {

// Reading the text takes this share of the work, in thousandths; the rest is indexing its key lines.
constexpr int textShare = 600;

} // namespace

// Once the text is read, only its index can fail, for want of memory.
std::unique_ptr<TPluginReader> TPluginReader::read(
    const QString& path, const gui::files::ShareStep& step, gui::files::FileError* error)
{
    std::unique_ptr<gui::files::TextReader> text
        = gui::files::TextReader::ReadFile(path, gui::files::partOf(step, 0, textShare), error);
    if (!text)
        return nullptr;
    std::unique_ptr<TPluginReader> reader
        = fromText(std::move(text), gui::files::partOf(step, textShare, 1000));
    if (!reader && error)
        *error = gui::files::FileError::TooBigForMemory;
    return reader;
}

std::unique_ptr<TPluginReader> TPluginReader::read(QIODevice* device, const gui::files::ShareStep& step)
{
    return fromText(gui::files::TextReader::Read(device, gui::files::partOf(step, 0, textShare)),
        gui::files::partOf(step, textShare, 1000));
}

QString TPluginReader::GetField(const QString& key, int scope, const QString& defaultValue) const
{
    const int keyLine = fieldLine(key, scope);
    return keyLine < 0 ? defaultValue : line(keyLine + 1);
}

int TPluginReader::fieldLine(const QString& key, int scope) const
{
    // A reader made without a file has no lines and no index.
    if (scope < 0 || !index)
        return -1;
    QVarLengthArray<char, 64> matchedKey;
    if (!KeyMatching::matchedForm(key, matchedKey))
        return -1;
    return index->firstMatch(scope, QByteArrayView(matchedKey.constData(), matchedKey.size()));
}

// Counted once, when the index is built: loading asks for it more than once.
int TPluginReader::CountScopes() const
{
    return index ? index->blockCount() : 0;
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

// The index is built now, so that a file whose index does not fit into memory is a failed read.
std::unique_ptr<TPluginReader> TPluginReader::fromText(
    std::unique_ptr<gui::files::TextReader> lines, const gui::files::ShareStep& step)
{
    if (!lines)
        return nullptr;
    auto reader = std::make_unique<TPluginReader>();
    reader->text = std::move(*lines);
    try {
        reader->index = KeyLineIndex::build(reader->text, step);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return reader->index ? std::move(reader) : nullptr;
}
