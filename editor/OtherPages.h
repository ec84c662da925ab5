#pragma once

#include <QString>

// What a plugin page asks of the pages open beside it: whether a value names a block in one of them, and
// the commands that reach across them. The application answers; a page knows nothing more of it.
class OtherPages
{
public:
    virtual ~OtherPages() = default;

    // `value` is the name of a block in an open page.
    virtual bool namesBlock(const QString& value) const = 0;
    // Grows whenever the names of the blocks in the open pages may have changed.
    virtual quint64 namesRevision() const = 0;
    // F12: the block that the value with the keyboard names.
    virtual void goToBlock() = 0;
    // Shift+F12: the values in all pages that name the current block.
    virtual void showUsages() = 0;
    // F2: the current block renamed, with its references.
    virtual void renameBlock() = 0;
};
