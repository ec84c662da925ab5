#pragma once

#include <memory>
#include <vector>

#include <QString>

class BlockValues;
class TPlugin;

// Blocks as plugin file text, as a save writes them, for the clipboard: the text can be pasted into a text
// editor, and text from one (or from a plugin file) gives blocks again.
class BlockText
{
public:
    static QString of(const BlockValues& block);
    // The blocks of `text`, read by `definitions` exactly as a file is; none when it holds no block or
    // its markers are out of order. The text holds characters of one byte only (FileCharacters::fit).
    static std::vector<std::shared_ptr<BlockValues>> read(const QString& text, const TPlugin& definitions);
};
