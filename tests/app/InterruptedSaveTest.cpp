#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <vector>

#include "AppFixture.h"
#include "gui/InterruptedSave.h"
#include "tests/support/FailingCall.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

const QByteArray oldBytes = "- title\r\nAlt\r\n";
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
        writeBytes(dataFolder() + "/.modbench-neu.tmp", "- title\r\nNeu\r\n");
        writeBytes(dataFolder() + "/.modbench-alt.note",
            gui::InterruptedSave::noteText(QFile::encodeName(file), oldBytes.size(),
                QFile::encodeName(dataFolder() + "/.modbench-neu.tmp")));
    }
    static QString dataFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    }
    static QString copy() { return dataFolder() + "/.modbench-alt.tmp"; }
    static QStringList left()
    {
        return QDir(dataFolder()).entryList({".modbench-*"}, QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString lastText() const { return script->shown().empty() ? QString() : script->shown().back().text; }
    void restart(bool answer)
    {
        applet.reset();
        script->answerConfirm(answer);
        start();
    }

    QString file;
};

struct AnswerCase
{
    const char* name;
    std::vector<bool> answers; // one start each
    bool restored;
};

class InterruptedSaveAnswers : public InterruptedSaveOffer, public testing::WithParamInterface<AnswerCase>
{
};

TEST_P(InterruptedSaveAnswers, JaRestoresTheOldBytesNeinKeepsThemForTheNextStart)
{
    for (const bool answer : GetParam().answers) {
        restart(answer);
        EXPECT_EQ(lastText(),
            "Das Speichern von „" + file
                + "“ wurde unterbrochen. Die Datei ist vielleicht unvollständig; ihre alte Fassung liegt in „"
                + copy() + "“.\r\nAlte Fassung wiederherstellen?");
    }
    EXPECT_EQ(script->shown().size(), GetParam().answers.size());
    if (GetParam().restored) {
        EXPECT_EQ(readBytes(file), oldBytes);
        EXPECT_EQ(left(), QStringList {});
    } else {
        EXPECT_EQ(readBytes(file), halfWritten);
        EXPECT_EQ(left(), QStringList({".modbench-alt.note", ".modbench-alt.tmp", ".modbench-neu.tmp"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Start, InterruptedSaveAnswers,
    testing::Values(AnswerCase {"ja", {true}, true}, AnswerCase {"nein", {false}, false},
        AnswerCase {"neinThenJa", {false, true}, true}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(InterruptedSaveOffer, ARestoreThatFailsSaysWhyAndKeepsTheCopy)
{
    {
        const FailingCall failing(FailingCall::OpenWrite, EACCES);
        script->answerConfirm(true);
        script->expectNotify();
        start();
    }
    EXPECT_EQ(lastText(),
        "Die alte Fassung von „" + file
            + "“ konnte nicht wiederhergestellt werden!\r\nDafür fehlt die Berechtigung.");
    EXPECT_EQ(readBytes(file), halfWritten);
    EXPECT_EQ(left(), QStringList({".modbench-alt.note", ".modbench-alt.tmp", ".modbench-neu.tmp"}));
}

// The note is no use then: it goes once the user was told, and nothing else is touched.
TEST_F(InterruptedSaveOffer, ANoteWithoutItsCopyIsToldNotOffered)
{
    ASSERT_TRUE(QFile::remove(copy()));
    script->expectNotify();
    start();
    EXPECT_EQ(lastText(),
        "Das Speichern von „" + file
            + "“ wurde unterbrochen. Die Datei ist vielleicht unvollständig; ihre alte Fassung, die in „"
            + copy() + "“ liegen sollte, fehlt oder ist unvollständig.");
    EXPECT_EQ(readBytes(file), halfWritten);
    EXPECT_EQ(left(), QStringList {});
}
