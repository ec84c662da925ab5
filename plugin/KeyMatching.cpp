#include "plugin/KeyMatching.h"

#include <QChar>

#include "gui/files/TextReader.h"

namespace {

constexpr char16_t capitalIWithDot = 0x0130;

// Keys and lines are nearly all one-byte characters: their lower case is looked up, not worked out.
std::array<char16_t, 256> makeLatin1Lower()
{
    std::array<char16_t, 256> lower {};
    for (char16_t code = 0; code < lower.size(); ++code)
        lower[code] = QChar::toLower(code);
    return lower;
}

const std::array<char16_t, 256> latin1Lower = makeLatin1Lower();

std::array<char, 256> makeKeyBytes()
{
    std::array<char, 256> bytes {};
    for (char16_t code = 0; code < bytes.size(); ++code)
        bytes[code] = static_cast<char>(KeyMatching::lowered(code));
    bytes[static_cast<unsigned char>(gui::files::TextReader::separator)] = KeyMatching::blank;
    return bytes;
}

} // namespace

const std::array<char, 256> KeyMatching::keyBytes = makeKeyBytes();

// Qt's table leaves "İ" as it is, since its full mapping has two characters; its simple mapping is "i".
char16_t KeyMatching::lowered(char16_t c)
{
    if (c < latin1Lower.size())
        return latin1Lower[c];
    return c == capitalIWithDot ? u'i' : QChar::toLower(c);
}

bool KeyMatching::isKeyLine(QByteArrayView line)
{
    return line.startsWith('-');
}

bool KeyMatching::isKeyLine(QStringView line)
{
    return line.startsWith(u'-');
}

bool KeyMatching::matchedForm(QStringView key, QVarLengthArray<char, 64>& matchedKey)
{
    matchedKey.reserve(key.size() + 1);
    for (const QChar c : key) {
        const char16_t lower = lowered(c.unicode());
        if (lower > 0xFF)
            return false;
        matchedKey.append(static_cast<char>(lower));
    }
    matchedKey.append(blank);
    return true;
}

template <typename LineAt, typename MatchedKey>
bool KeyMatching::matchesFrom(qsizetype lineLength, LineAt lineAt, const MatchedKey& matchedKey)
{
    const qsizetype keyLength = matchedKey.size();
    for (qsizetype start = 0; start < keyStarts && start + keyLength <= lineLength + 1; ++start) {
        qsizetype k = 0;
        while (k < keyLength && lineAt(start + k) == matchedKey[k])
            ++k;
        if (k == keyLength)
            return true;
    }
    return false;
}

bool KeyMatching::matches(QByteArrayView line, QByteArrayView matchedKey)
{
    const char* const bytes = line.data();
    return matchesFrom(
        line.size(), [bytes](qsizetype i) { return keyByte(bytes[i]); }, matchedKey);
}

bool KeyMatching::matches(QStringView keyLine, QStringView key)
{
    if (!isKeyLine(keyLine))
        return false;
    QVarLengthArray<char16_t, 64> matchedKey;
    for (const QChar c : key)
        matchedKey.append(lowered(c.unicode()));
    matchedKey.append(char16_t(blank));
    const auto lineAt = [keyLine](qsizetype i) {
        return i < keyLine.size() ? lowered(keyLine[i].unicode()) : char16_t(blank);
    };
    return matchesFrom(keyLine.size(), lineAt, matchedKey);
}
