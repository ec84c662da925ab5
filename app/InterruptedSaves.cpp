/*
 * Goes through the saves that were cut short and settles each with the user. One whose old bytes
 * can go back leads to at most two questions, restore or else discard; the others are only
 * reported, after their note has been dropped.
 */
#include "app/InterruptedSaves.h"

#include <memory>

#include "gui/Dialogs.h"
#include "gui/files/InterruptedSave.h"

namespace {

QString quoted(const QString& name)
{
    return QStringLiteral("„") + name + QStringLiteral("“");
}

QString interrupted(const gui::files::InterruptedSave& save)
{
    return QStringLiteral("Das Speichern von ") + quoted(save.file())
        + QStringLiteral(" wurde unterbrochen.");
}

} // namespace

// The list owns the saves, and each is passed on by reference, so none may be kept after the loop.
void InterruptedSaves::offer()
{
    for (const std::unique_ptr<gui::files::InterruptedSave>& save : gui::files::InterruptedSave::findAll())
        offer(*save);
}

void InterruptedSaves::offer(gui::files::InterruptedSave& save)
{
    // Handled apart and left before the forget below, because this note must survive until the
    // user decides. Two times Nein changes nothing, and the save is offered again at the next
    // start.
    if (save.state() == gui::files::InterruptedSave::Restorable) {
        if (gui::Confirm(interrupted(save)
                + QStringLiteral(" Die Datei ist vielleicht unvollständig; ihre alte Fassung liegt in ")
                + quoted(save.copy()) + QStringLiteral(".\r\nAlte Fassung wiederherstellen? Ja überschreibt ")
                + quoted(save.file()) + QStringLiteral(" mit der alten Fassung.")))
            restore(save);
        else if (gui::Confirm(QStringLiteral("Die alte Fassung von ") + quoted(save.file())
                     + QStringLiteral(" verwerfen? Ja löscht die Kopie, Nein bietet sie beim nächsten Start "
                                      "wieder an.")))
            save.forget(true);
        return;
    }
    // Renamed first, so that the message names where the old bytes stay.
    save.forget();
    // One message per reason why the old bytes cannot simply go back; none of these cases writes
    // to the file.
    switch (save.state()) {
    // The file's name is not given here, as the note that would tell it cannot be read; only the
    // copy is named.
    case gui::files::InterruptedSave::UnreadableNote:
        gui::Notify(
            QStringLiteral("Ein Speichern wurde unterbrochen, aber seine Notiz ist unlesbar. Die alte "
                           "Fassung der Datei liegt vielleicht in ")
                + quoted(save.copy()) + QStringLiteral("."),
            true);
        break;
    case gui::files::InterruptedSave::MissingCopy:
        gui::Notify(interrupted(save)
                + QStringLiteral(" Die Datei ist vielleicht unvollständig; ihre alte Fassung, die in ")
                + quoted(save.copy()) + QStringLiteral(" liegen sollte, fehlt oder ist unvollständig."),
            true);
        break;
    case gui::files::InterruptedSave::MissingFile:
        gui::Notify(interrupted(save)
                + QStringLiteral(" Die Datei gibt es nicht mehr; ihre alte Fassung liegt in ")
                + quoted(save.copy()) + QStringLiteral("."),
            true);
        break;
    case gui::files::InterruptedSave::OtherFile:
        gui::Notify(interrupted(save)
                + QStringLiteral(
                    " Unter diesem Namen liegt inzwischen eine andere Datei; sie bleibt, wie sie "
                    "ist. Die alte Fassung liegt in ")
                + quoted(save.copy()) + QStringLiteral("."),
            true);
        break;
    // Already answered above, so there is nothing left to tell.
    case gui::files::InterruptedSave::Restorable:
        break;
    }
}

// A failure keeps the copy and its note: the old bytes are offered again at the next start.
void InterruptedSaves::restore(gui::files::InterruptedSave& save)
{
    // Success is silent; on failure the user gets the error's explanation and the note is not
    // dropped here.
    if (!save.restore()) {
        gui::Notify(save.error().explain(QStringLiteral("Die alte Fassung von ") + quoted(save.file())
                        + QStringLiteral(" konnte nicht wiederhergestellt werden!")),
            true);
    }
}
