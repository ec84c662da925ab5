#include "app/RecoveryNote.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct FileState
{
    qint64 modifiedMs = -1;
    qint64 size = -1;
};

FileState stateOf(const QString& file)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists())
        return {};
    return {info.lastModified().toMSecsSinceEpoch(), info.size()};
}

} // namespace

RecoveryNote RecoveryNote::of(const QString& file, const QStringList& unknownContent, bool changedOutside)
{
    RecoveryNote note;
    note.file = file;
    note.written = QDateTime::currentDateTimeUtc();
    note.unknownContent = unknownContent;
    const FileState state = stateOf(file);
    note.fileModifiedMs = state.modifiedMs;
    note.fileSize = state.size;
    note.changedOutside = changedOutside;
    return note;
}

std::optional<RecoveryNote> RecoveryNote::fromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject object = document.object();
    if (!object.value("file").isString() || !object.value("written").isString())
        return std::nullopt;
    RecoveryNote note;
    note.file = object.value("file").toString();
    note.written = QDateTime::fromString(object.value("written").toString(), Qt::ISODateWithMs);
    if (!note.written.isValid())
        return std::nullopt;
    for (const QJsonValue& line : object.value("unknownContent").toArray())
        note.unknownContent.append(line.toString());
    note.fileModifiedMs = object.value("fileModifiedMs").toInteger(-1);
    note.fileSize = object.value("fileSize").toInteger(-1);
    note.changedOutside = object.value("changedOutside").toBool();
    return note;
}

QByteArray RecoveryNote::toJson() const
{
    const QJsonObject object {
        {"file", file},
        {"written", written.toString(Qt::ISODateWithMs)},
        {"unknownContent", QJsonArray::fromStringList(unknownContent)},
        {"fileModifiedMs", fileModifiedMs},
        {"fileSize", fileSize},
        {"changedOutside", changedOutside},
    };
    return QJsonDocument(object).toJson();
}

bool RecoveryNote::fileChanged() const
{
    if (file.isEmpty())
        return false;
    const FileState now = stateOf(file);
    return changedOutside || now.modifiedMs != fileModifiedMs || now.size != fileSize;
}
