#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// What a recovery copy holds beside the bytes a save would write: the file the work belongs to ("" for
// work never saved), when the copy was written, what of the file the page does not read, and the state of
// the file then, so that a change made to it later is noticed when the work is brought back.
class RecoveryNote
{
public:
    // The note for work on `file`, written now.
    static RecoveryNote of(const QString& file, const QStringList& unknownContent, bool changedOutside);
    static std::optional<RecoveryNote> fromJson(const QByteArray& json);
    QByteArray toJson() const;

    // The file is not as the work knew it: it was changed before the copy was written or since.
    bool fileChanged() const;

    QString file;
    QDateTime written;
    QStringList unknownContent;

private:
    // The file's state when the copy was written; -1 for a missing file.
    qint64 fileModifiedMs = -1;
    qint64 fileSize = -1;
    bool changedOutside = false;
};
