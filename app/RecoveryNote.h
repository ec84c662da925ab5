#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

#include "document/FileFacts.h"

// What a recovery copy holds beside the bytes a save would write: the file the work belongs to ("" for
// work never saved), when the copy was written, and everything the document knew of that file (FileFacts:
// the load report, a marker fault, whether it looks binary, its stamp), so that a page brought back refuses,
// asks and notices changes exactly as the page before the crash did.
class RecoveryNote
{
public:
    // The note for work on `file`, written now.
    static RecoveryNote of(const QString& file, const FileFacts& facts);
    static std::optional<RecoveryNote> fromJson(const QByteArray& json);
    QByteArray toJson() const;

    QString file;
    QDateTime written;
    FileFacts facts;
};
