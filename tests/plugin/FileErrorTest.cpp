/*
 * Checks the German explanation shown when a file operation fails. One parameterised test turns
 * system error codes into a FileError and compares its sentence; a plain test then checks how
 * explain() joins such a sentence to the message of the failed operation.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "gui/files/FileError.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct ReasonCase
{
    // Becomes part of the test's name, so it must be unique and consist of letters, digits and
    // underscores only.
    const char* name;
    int code;
    QString sentence;
    // GoogleTest finds this by argument-dependent lookup. Without it, a failure would print the
    // struct as raw bytes.
    friend void PrintTo(const ReasonCase& c, std::ostream* out) { *out << c.name; }
};

class FileErrorSentence : public testing::TestWithParam<ReasonCase>
{
};

// The error the system gives, in the German words of the second line of the message.
TEST_P(FileErrorSentence, SaysWhatTheSystemsErrorMeans)
{
    const gui::files::FileError error = gui::files::FileError::fromSystem(GetParam().code);
    EXPECT_EQ(error.sentence(), GetParam().sentence);
    // Code 0 means success: no error and an empty sentence.
    EXPECT_EQ(error.isError(), GetParam().code != 0);
}

// Several codes may share one sentence, as a full disk, a used-up quota and a file over the size
// limit do. EDQUOT is not defined on every system, hence the condition around it. The made-up code
// 99999 shows that an unlisted error still gets the general sentence instead of an empty one.
INSTANTIATE_TEST_SUITE_P(Errno, FileErrorSentence,
    testing::Values(ReasonCase {"none", 0, u""_s},
        ReasonCase {"noSpace", ENOSPC, u"Auf dem Datenträger ist nicht genug Platz."_s},
#ifdef EDQUOT
        ReasonCase {"quota", EDQUOT, u"Auf dem Datenträger ist nicht genug Platz."_s},
#endif
        ReasonCase {"fileTooLarge", EFBIG, u"Auf dem Datenträger ist nicht genug Platz."_s},
        ReasonCase {"access", EACCES, u"Dafür fehlt die Berechtigung."_s},
        ReasonCase {"permission", EPERM, u"Dafür fehlt die Berechtigung."_s},
        ReasonCase {"readOnly", EROFS, u"Das Dateisystem ist schreibgeschützt."_s},
        ReasonCase {"notAFolder", ENOTDIR, u"Der Ordner existiert nicht."_s},
        ReasonCase {"missing", ENOENT, u"Die Datei existiert nicht."_s},
        ReasonCase {"nameTooLong", ENAMETOOLONG, u"Der Dateiname ist zu lang."_s},
        ReasonCase {"folder", EISDIR, u"Das ist keine gewöhnliche Datei."_s},
        ReasonCase {"device", ENXIO, u"Das ist keine gewöhnliche Datei."_s},
        ReasonCase {"memory", ENOMEM, u"Die Datei ist zu groß für den Arbeitsspeicher."_s},
        ReasonCase {"overflow", EOVERFLOW, u"Die Datei ist zu groß für den Arbeitsspeicher."_s},
        ReasonCase {"openFiles", EMFILE, u"Es sind zu viele Dateien geöffnet."_s},
        ReasonCase {"busy", EBUSY, u"Die Datei wird von einem anderen Programm benutzt."_s},
        ReasonCase {"io", EIO, u"Im Dateisystem ist ein Fehler aufgetreten."_s},
        ReasonCase {"crossDevice", EXDEV, u"Im Dateisystem ist ein Fehler aufgetreten."_s},
        ReasonCase {"unknown", 99999, u"Im Dateisystem ist ein Fehler aufgetreten."_s}),
    [](const testing::TestParamInfo<ReasonCase>& info) { return info.param.name; });

TEST(FileError, PutsTheReasonOnALineBelowTheMessage)
{
    // Stands for the message of the caller, which explain() must leave unchanged at the front.
    const QString first = u"Die Datei a.ini konnte nicht abgespeichert werden!"_s;
    EXPECT_EQ(gui::files::FileError(gui::files::FileError::NoSpace).explain(first),
        first + u"\r\nAuf dem Datenträger ist nicht genug Platz."_s);
    // Without an error there is no second line, not even a trailing line break.
    EXPECT_EQ(gui::files::FileError().explain(first), first);
    // The program's own folder is named, with the copy of old bytes left there.
    EXPECT_EQ(gui::files::FileError::dataFolderFull(u"/home/a/.local/share/modbench"_s)
                  .keptIn(u"/k/alt"_s)
                  .explain(first),
        first
            + u"\r\nIm Datenordner von modBench (/home/a/.local/share/modbench) ist nicht genug Platz für "
              u"die "
              u"Sicherungskopien, die das Speichern braucht.\r\nDie alte Fassung der Datei liegt in /k/alt."_s);
}

} // namespace
