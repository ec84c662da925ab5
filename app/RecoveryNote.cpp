/*
 * Turns a note into JSON text and back, with the file's stamp as a nested object and the report's
 * lines as arrays of text. Writing and reading must agree on the keys, since a key that is not
 * found falls back to a default. Only "file" and "written" decide whether a note is accepted; the
 * other facts are read leniently.
 */
#include "app/RecoveryNote.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Device and inode numbers may not fit into a JSON number: they are kept as text.
QJsonObject stampToJson(const gui::files::FileStatus& stamp)
{
    return QJsonObject {
        {"kind", int(stamp.kind)},
        {"device", QString::number(stamp.device)},
        {"inode", QString::number(stamp.inode)},
        {"size", stamp.size},
        {"modifiedSeconds", stamp.modifiedSeconds},
        {"modifiedNanoseconds", stamp.modifiedNanoseconds},
        {"changedSeconds", stamp.changedSeconds},
        {"changedNanoseconds", stamp.changedNanoseconds},
    };
}

gui::files::FileStatus stampFromJson(const QJsonObject& object)
{
    gui::files::FileStatus stamp;
    // A kind outside the range from Missing to Other, or none at all, counts as Missing, so the
    // cast below makes no value beyond that range.
    const int kind = object.value("kind").toInt(gui::files::FileStatus::Missing);
    stamp.kind = kind >= gui::files::FileStatus::Missing && kind <= gui::files::FileStatus::Other
        ? static_cast<gui::files::FileStatus::Kind>(kind)
        : gui::files::FileStatus::Missing;
    // The text written by stampToJson becomes a number again; text that is not a number gives 0.
    stamp.device = object.value("device").toString().toULongLong();
    stamp.inode = object.value("inode").toString().toULongLong();
    stamp.size = object.value("size").toInteger(-1);
    stamp.modifiedSeconds = object.value("modifiedSeconds").toInteger();
    stamp.modifiedNanoseconds = object.value("modifiedNanoseconds").toInteger();
    stamp.changedSeconds = object.value("changedSeconds").toInteger();
    stamp.changedNanoseconds = object.value("changedNanoseconds").toInteger();
    return stamp;
}

QStringList linesFromJson(const QJsonValue& value)
{
    QStringList lines;
    for (const QJsonValue& line : value.toArray())
        lines.append(line.toString());
    return lines;
}

} // namespace

RecoveryNote RecoveryNote::of(const QString& file, const FileFacts& facts)
{
    RecoveryNote note;
    note.file = file;
    note.written = QDateTime::currentDateTimeUtc();
    note.facts = facts;
    return note;
}

std::optional<RecoveryNote> RecoveryNote::fromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject object = document.object();
    // Bytes that are not JSON yield an empty object and are turned away here as well. An empty
    // "file" passes, since work never saved has no file; a missing one or one that is not text
    // does not.
    if (!object.value("file").isString() || !object.value("written").isString())
        return std::nullopt;
    RecoveryNote note;
    note.file = object.value("file").toString();
    // The format has to be the one toJson writes; a time that does not parse rejects the whole
    // note.
    note.written = QDateTime::fromString(object.value("written").toString(), Qt::ISODateWithMs);
    if (!note.written.isValid())
        return std::nullopt;
    note.facts.unknownContent = linesFromJson(object.value("unknownContent"));
    note.facts.carriedContent = linesFromJson(object.value("carriedContent"));
    // A missing marker fault reads as -1, because toInt alone would give 0.
    note.facts.markerFault = object.value("markerFault").toInt(-1);
    note.facts.looksBinary = object.value("looksBinary").toBool();
    note.facts.stamp = stampFromJson(object.value("stamp").toObject());
    return note;
}

QByteArray RecoveryNote::toJson() const
{
    const QJsonObject object {
        {"file", file},
        {"written", written.toString(Qt::ISODateWithMs)},
        {"unknownContent", QJsonArray::fromStringList(facts.unknownContent)},
        {"carriedContent", QJsonArray::fromStringList(facts.carriedContent)},
        {"markerFault", facts.markerFault},
        {"looksBinary", facts.looksBinary},
        {"stamp", stampToJson(facts.stamp)},
    };
    return QJsonDocument(object).toJson();
}
