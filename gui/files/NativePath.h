#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QUrl;

namespace gui::files {

// File names as the system keeps them, bytes, and as the program shows them, text. UTF-8 bytes become
// their characters; a byte that is not part of valid UTF-8 (a Latin-1 "ä" in a name) becomes a character
// of its own (U+DC80 to U+DCFF, which no valid text holds), so every name comes back to its bytes.
// Qt's own conversion would turn such a byte into U+FFFD and the file could no longer be named.
class NativePath
{
public:
    static QString decode(QByteArrayView bytes);
    static QByteArray encode(const QString& path);
    // The absolute path of an existing file with every link, "." and ".." resolved, so that two paths of
    // one file give the same text; "" when there is no such file.
    static QString canonical(const QString& path);
    // The path of a local "file:" address, whose percent-encoded bytes are the name's bytes; "" for any
    // other address.
    static QString fromUrl(const QUrl& url);

private:
    static constexpr char16_t escapeBase = 0xDC00;
    // The length of the valid UTF-8 sequence at `at`, or 0.
    static qsizetype validSequence(QByteArrayView bytes, qsizetype at);
    static bool isEscape(const QString& path, qsizetype at);
};

} // namespace gui::files
