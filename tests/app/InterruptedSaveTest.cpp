/*
 * Puts the leftovers of a killed save into the data folder, starts the applet and checks which
 * messages it shows, what the plugin file holds afterwards and which leftovers remain. The fixture
 * only lays out the files, so that a test can queue its answers in the script before the start
 * that asks for them. One parameterized test plays yes and no answers over one or two starts; two
 * single tests take a restore that fails and a copy that is missing.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <vector>

#include "AppFixture.h"
#include "gui/files/InterruptedSave.h"
#include "tests/support/FailingCall.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

const QByteArray oldBytes = "- title\r\nAlt\r\n";
// Breaks off inside the new title "Neu", so it equals neither the old bytes nor the new ones and a
// comparison tells which contents the file has.
const QByteArray halfWritten = "- title\r\nNe";

} // namespace

// A save in place killed while it overwrote the file, as it leaves the data folder: the copy of the old
// bytes, the copy of the new ones and the note naming the file. No run is started yet.
class InterruptedSaveOffer : public AppFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
        file = writePlugin("old.ini", "Alt");
        writeBytes(file, halfWritten);
        writeBytes(copy(), oldBytes);
        writeBytes(dataFolder() + "/.modbench-alt.new", "- title\r\nNeu\r\n");
        gui::files::FileStatus old;
        ASSERT_EQ(gui::files::FileCalls::current().status(QFile::encodeName(file).constData(), &old), 0);
        // The status was read from the torn file, 11 bytes long; the note gets the 14 bytes of the
        // old contents instead, which is the length of the copy.
        old.size = oldBytes.size();
        writeBytes(dataFolder() + "/.modbench-alt.note",
            gui::files::InterruptedSave::noteText(QFile::encodeName(file), old));
    }
    static QString dataFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    }
    static QString copy() { return dataFolder() + "/.modbench-alt.tmp"; }
    static QStringList left()
    {
        // Names with a leading dot count as hidden on Unix, hence QDir::Hidden. Sorting by name
        // lets the tests compare with a fixed list.
        return QDir(dataFolder()).entryList({".modbench-*"}, QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString lastText() const { return script->shown().empty() ? QString() : script->shown().back().text; }
    // Ends the applet of the previous start first, so the next one knows only what is on disk. The
    // answers are queued before start() because the questions come up during it.
    void restart(const std::vector<bool>& answers)
    {
        applet.reset();
        for (const bool answer : answers)
            script->answerConfirm(answer);
        start();
    }
    QString question() const
    {
        return "Das Speichern von „" + file
            + "“ wurde unterbrochen. Die Datei ist vielleicht unvollständig; ihre alte Fassung liegt in „"
            + copy() + "“.\r\nAlte Fassung wiederherstellen? Ja überschreibt „" + file
            + "“ mit der alten Fassung.";
    }

    QString file;
};

enum class Outcome { Restored, Kept, Dropped };

struct AnswerCase
{
    const char* name;
    std::vector<std::vector<bool>> starts; // the answers of each start
    Outcome outcome;
};

class InterruptedSaveAnswers : public InterruptedSaveOffer, public testing::WithParamInterface<AnswerCase>
{
};

// Ja restores; Nein asks whether to drop the old bytes, and kept they are offered at the next start.
TEST_P(InterruptedSaveAnswers, JaRestoresNeinDropsOrKeepsForTheNextStart)
{
    size_t asked = 0;
    for (const std::vector<bool>& answers : GetParam().starts) {
        restart(answers);
        asked += answers.size();
        // The script keeps the messages of earlier starts, so the total is compared. For
        // keptThenJa it is 2 after the first start and 3 after the second, whose question is then
        // at index 3 - 1 = 2.
        ASSERT_EQ(script->shown().size(), asked);
        EXPECT_EQ(script->shown()[asked - answers.size()].text, question());
    }
    if (GetParam().outcome == Outcome::Kept) {
        EXPECT_EQ(readBytes(file), halfWritten);
        EXPECT_EQ(left(), QStringList({".modbench-alt.new", ".modbench-alt.note", ".modbench-alt.tmp"}));
        EXPECT_EQ(lastText(),
            "Die alte Fassung von „" + file
                + "“ verwerfen? Ja löscht die Kopie, Nein bietet sie beim nächsten Start wieder an.");
    } else {
        // Restored and Dropped differ only in the file's bytes; both must clear away the copy, the
        // new bytes and the note.
        EXPECT_EQ(readBytes(file), GetParam().outcome == Outcome::Restored ? oldBytes : halfWritten);
        EXPECT_EQ(left(), QStringList {});
    }
}

INSTANTIATE_TEST_SUITE_P(Start, InterruptedSaveAnswers,
    testing::Values(AnswerCase {"ja", {{true}}, Outcome::Restored},
        AnswerCase {"neinKeep", {{false, false}}, Outcome::Kept},
        AnswerCase {"neinDrop", {{false, true}}, Outcome::Dropped},
        AnswerCase {"keptThenJa", {{false, false}, {true}}, Outcome::Restored}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(InterruptedSaveOffer, ARestoreThatFailsSaysWhyAndKeepsTheCopy)
{
    {
        // Lives only in this block, so the refused opening for writing covers the start and not
        // the checks below.
        const FailingCall failing(FailingCall::OpenWrite, EACCES);
        script->answerConfirm(true);
        script->expectNotify();
        start();
    }
    EXPECT_EQ(lastText(),
        "Die alte Fassung von „" + file
            + "“ konnte nicht wiederhergestellt werden!\r\nDafür fehlt die Berechtigung.");
    EXPECT_EQ(readBytes(file), halfWritten);
    EXPECT_EQ(left(), QStringList({".modbench-alt.new", ".modbench-alt.note", ".modbench-alt.tmp"}));
}

// The note is no use then: it goes once the user was told, and nothing else is touched.
TEST_F(InterruptedSaveOffer, ANoteWithoutItsCopyIsToldNotOffered)
{
    ASSERT_TRUE(QFile::remove(copy()));
    // Only a message is expected and no answer is queued: without the copy there is nothing to
    // choose.
    script->expectNotify();
    start();
    EXPECT_EQ(lastText(),
        "Das Speichern von „" + file
            + "“ wurde unterbrochen. Die Datei ist vielleicht unvollständig; ihre alte Fassung, die in „"
            + copy() + "“ liegen sollte, fehlt oder ist unvollständig.");
    EXPECT_EQ(readBytes(file), halfWritten);
    EXPECT_EQ(left(), QStringList {});
}
