/*
 * Converts file names between bytes and text without losing a byte. decode() takes runs of valid
 * UTF-8 over as text and turns each other byte into one escape character; encode() walks the text
 * and reverses this. canonical() and fromUrl() obtain a name's bytes in their own ways and hand
 * them to decode() as well, so paths from either have the same form.
 */
#include "gui/files/NativePath.h"

#include <QUrl>

#include "gui/files/platform/FileCalls.h"

namespace gui::files {

namespace {

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

QString NativePath::decode(QByteArrayView bytes)
{
    QString path;
    path.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype at = 0;
    const auto endRun = [&] { path += QString::fromUtf8(bytes.sliced(runStart, at - runStart)); };
    while (at < bytes.size()) {
        if (const qsizetype length = validSequence(bytes, at)) {
            at += length;
            continue;
        }
        // The valid run before the byte is added first to keep the order; then a byte 0xE4, say,
        // becomes U+DCE4.
        endRun();
        path += QChar(char16_t(escapeBase + static_cast<unsigned char>(bytes[at])));
        runStart = ++at;
    }
    endRun();
    return path;
}

QByteArray NativePath::encode(const QString& path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype runStart = 0;
    for (qsizetype at = 0; at < path.size(); ++at) {
        if (!isEscape(path, at))
            continue;
        bytes += QStringView(path).sliced(runStart, at - runStart).toUtf8();
        // Takes off what decode() added: U+DCE4 gives the byte 0xE4 again.
        bytes += char(path[at].unicode() - escapeBase);
        runStart = at + 1;
    }
    bytes += QStringView(path).sliced(runStart).toUtf8();
    return bytes;
}

// Resolved by the system on the name's bytes: Qt's own canonical path cannot name a file whose name is not
// UTF-8.
QString NativePath::canonical(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QByteArray resolved;
    if (FileCalls::current().canonical(encode(path).constData(), &resolved) != 0)
        return QString();
    return decode(resolved);
}

QString NativePath::fromUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
    // The fully encoded path is plain ASCII, so toLatin1() loses nothing, and %E4 yields the raw
    // byte 0xE4 for decode() to escape.
    return decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

// Overlong forms, surrogates and code points above U+10FFFF are not valid.
qsizetype NativePath::validSequence(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if (!isContinuation(byte(i)))
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // E0 80 80 gives code 0, below its minimum 0x800, and is refused as overlong. ED B2 80 would
    // give U+DC80, which encode() would turn into the single byte 0x80, so surrogates must not
    // pass.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// An escaped byte is a low surrogate of the escape range that is not the second half of a pair.
bool NativePath::isEscape(const QString& path, qsizetype at)
{
    const char16_t c = path[at].unicode();
    if (c < escapeBase + 0x80 || c > escapeBase + 0xFF)
        return false;
    // U+10080 is stored as D800 DC80: there DC80 belongs to a pair and is no escape.
    return at == 0 || !path[at - 1].isHighSurrogate();
}

} // namespace gui::files
