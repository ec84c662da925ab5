#pragma once

#include <memory>

#include <QString>

#include "gui/files/TextReader.h"

class KeyLineIndex;
class QIODevice;

// One plugin file as lines. Scope 0 is the header, the lines before the first opening marker ">"; scope k
// is the k-th block, from its opening marker up to the next one. A value is the line after the first key
// line ("- " and the key) of its scope that matches the key.
class TPluginReader
{
public:
    TPluginReader();
    ~TPluginReader();

    // Null when the file cannot be read (missing, unreadable, not a regular file, too large for memory) or
    // when `step` stops the work; `error` then tells why (meaningless after a stop). A large file is read
    // and indexed in pieces, with `step` asked between them.
    static std::unique_ptr<TPluginReader> read(
        const QString& path, const gui::files::ShareStep& step = {}, gui::files::FileError* error = nullptr);
    static std::unique_ptr<TPluginReader> read(QIODevice* device, const gui::files::ShareStep& step = {});

    QString GetField(const QString& key, int scope, const QString& defaultValue) const;
    // The key line whose next line GetField gives as the value; -1 when it gives the default.
    int fieldLine(const QString& key, int scope) const;
    // The number of blocks; -1 when the scope markers are out of order.
    int CountScopes() const;

    // The file looks like something other than text (gui::files::TextReader::looksBinary): no plugin file.
    bool looksBinary() const { return text.binary(); }
    int lineCount() const;
    QString line(int index) const;
    // The line's bytes, one per character; empty for an index out of range.
    QByteArrayView lineBytes(int index) const;

    // True when the line is a key line ("-" first) that the key finds: case-insensitively, the key
    // followed by a blank or the end of the line, starting at the line's 2nd or 3rd character (or at the
    // 1st, for a key that begins with "-").
    static bool keyLineMatches(const QString& keyLine, const QString& key);

private:
    static std::unique_ptr<TPluginReader> fromText(
        std::unique_ptr<gui::files::TextReader> lines, const gui::files::ShareStep& step);

    gui::files::TextReader text;
    // Built when the file is read; the lines never change afterwards.
    std::unique_ptr<KeyLineIndex> index;
};
