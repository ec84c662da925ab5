#include "plugin/KeyMatching.h"

#include <QChar>

#include "gui/TextReader.h"

namespace {

std::array<char, 256> makeKeyBytes()
{
    std::array<char, 256> bytes {};
    for (char32_t code = 0; code < bytes.size(); ++code)
        bytes[code] = static_cast<char>(QChar::toLower(code));
    bytes[static_cast<unsigned char>(gui::TextReader::separator)] = KeyMatching::blank;
    return bytes;
}

} // namespace

const std::array<char, 256> KeyMatching::keyBytes = makeKeyBytes();

bool KeyMatching::isKeyLine(QByteArrayView line)
{
    return line.startsWith('-');
}

bool KeyMatching::matchesAt(QByteArrayView line, qsizetype start, QByteArrayView matchedKey)
{
    if (start + matchedKey.size() > line.size() + 1)
        return false;
    const char* at = line.data() + start;
    for (qsizetype k = 0; k < matchedKey.size(); ++k) {
        if (keyByte(at[k]) != matchedKey[k])
            return false;
    }
    return true;
}

bool KeyMatching::matches(QByteArrayView line, QByteArrayView matchedKey)
{
    for (qsizetype start = 0; start < keyStarts; ++start) {
        if (matchesAt(line, start, matchedKey))
            return true;
    }
    return false;
}
