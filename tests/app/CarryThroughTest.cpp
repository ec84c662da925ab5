/*
 * Checks what opening and saving does to lines the editor does not understand, to block markers
 * out of order and to files that are not text. The first suite takes a table row per file: it
 * writes the lines, drops the file on the window, compares the load report, clicks Save and
 * compares the bytes. The second opens binary and 8-bit files and saves them with both answers. In
 * both, a dialog's answer is queued before the action that shows the dialog, and the tests end by
 * expecting none to be left pending.
 */
#include <QStringList>

#include "AppFixture.h"
#include "editor/TPluginTab.h"
#include "plugin/LoadReport.h"
#include "tests/support/ScriptedDialogs.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Toolbar indices counted from zero, handed to clickToolbar as the data of the event.
enum Button { Save = 2, SaveAs = 3 };

// Chooses both the dialog that is scripted before the Save click and the checks that follow it.
enum class OnSave {
    Written, // without a question
    Asked, // the question about what it would drop, answered Ja
    Refused, // the markers are out of order
};

// One table row: a file without its line ends, the report expected on opening and the outcome of a
// save. The report lines are compared in order; with markers out of order, the line at fault comes
// first and the others follow in file order, as in 4, 1, 2, 5, 7.
struct FileCase
{
    const char* name;
    QStringList lines;
    QStringList carried; // the report's lines about what is carried
    QStringList dropped; // and about what a save drops
    OnSave onSave;
    QStringList saved {}; // the lines of the saved file; empty: the file as it was, with CR LF
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FileCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

// The last line gets its CR LF too: {">", "<"} becomes ">\r\n<\r\n".
QByteArray crlf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test next to the one AppFixture already has.
class CarryThroughTest : public AppFixture, public ::testing::WithParamInterface<FileCase>
{
};

const QString unknownKey = u"kein Parameter mit diesem Schl\u00fcssel"_s;
// Given for the other reported lines of a file whose markers are out of order. The line where the
// order breaks gets one of the two longer texts below instead.
const QString outOfOrder = u"Blockmarken in falscher Reihenfolge, kein Block lesbar"_s;
const QString opensInside = u"hier geraten die Blockmarken in falsche Reihenfolge: ein \u201e>\u201c beginnt "
                            u"einen Block, bevor der vorige mit \u201e<\u201c geendet hat"_s;
const QString closesOutside = u"hier geraten die Blockmarken in falsche Reihenfolge: ein \u201e<\u201c ohne "
                              u"\u201e>\u201c davor: hier ist kein Block offen"_s;

// Each file opened and saved into itself: what the report says, whether the save asks or is refused, and the
// bytes written.
TEST_P(CarryThroughTest, OpensReportsAndSavesTheFile)
{
    const FileCase& c = GetParam();
    start();
    const QString file = path(u"datei.ini"_s);
    // Written with LF but expected back with CR LF, so even a file whose lines stay the same shows
    // by its bytes that the save really wrote it.
    const QByteArray original = c.lines.join(u'\n').toLatin1() + "\n";
    writeBytes(file, original);
    // Every row has something carried or dropped, so each file brings up one message while it is
    // being dropped.
    script->expectNotify();
    drop(file);
    ASSERT_EQ(tabNames(), QStringList({"Hilfe", "datei.ini"}));
    ASSERT_EQ(script->shown().size(), 1u);
    // A file that is not saved into is said to be so.
    const int markerFault = c.onSave == OnSave::Refused ? c.saved.first().toInt() - 1 : -1;
    // The message takes the faulty line as an index from zero, so "4" in the row is passed as 3;
    // -1 says that the markers are in order.
    EXPECT_EQ(script->shown()[0].text, LoadReport::message(file, c.dropped, c.carried, markerFault));

    switch (c.onSave) {
    case OnSave::Written:
        break;
    case OnSave::Asked:
        script->answerConfirm(true);
        break;
    case OnSave::Refused:
        script->expectNotify();
        break;
    }
    clickToolbar(Save);
    EXPECT_EQ(script->pending(), 0);
    if (c.onSave == OnSave::Refused) {
        // arg() belongs to the last literal alone, so the file path is not searched for a place
        // marker.
        EXPECT_EQ(script->shown().back().text,
            u"Die Datei "_s + file
                + u" wird nicht \u00fcberschrieben: Ab Zeile %1 stehen ihre Blockmarken in falscher "
                  u"Reihenfolge, "
                  u"daher hat modBench ihre Bl\u00f6cke nicht gelesen. Speichern Sie das Plugin mit "
                  u"\u201eSpeichern "
                  u"unter...\u201c in eine andere Datei."_s.arg(c.saved.first()));
        EXPECT_TRUE(script->shown().back().serious);
        EXPECT_EQ(readBytes(file), original) << "nothing is written";
        // Nor by "Speichern unter..." into the same file; another file takes the page.
        script->answerFile(file);
        script->expectNotify();
        clickToolbar(SaveAs);
        EXPECT_EQ(readBytes(file), original);
        // The refusal holds for this file only. Under another name the page is saved with no
        // further dialog queued.
        script->answerFile(path(u"andere.ini"_s));
        clickToolbar(SaveAs);
        EXPECT_TRUE(QFile::exists(path(u"andere.ini"_s)));
        EXPECT_EQ(script->pending(), 0);
        // A refused row stops here, because its `saved` is a line number and must not reach the
        // byte comparison at the end.
        return;
    }
    if (c.onSave == OnSave::Asked) {
        EXPECT_EQ(script->shown().back().kind, ScriptedDialogs::Kind::Confirm);
        EXPECT_EQ(script->shown().back().text, LoadReport::question(file, c.dropped));
    } else {
        EXPECT_EQ(script->shown().size(), 1u) << "nothing to ask";
    }
    EXPECT_EQ(readBytes(file), crlf(c.saved.isEmpty() ? c.lines : c.saved));
}

// Report lines count from 1 and name the line of the key, so "- anbau" as the sixth line gives
// Zeile 6. In noteLines the note behind the last "<" is saved inside that block, before its "<".
// In duplicateKey the second "- name" goes together with its value B. In writtenKeyNotRead the 9
// is not read, and the save writes width 3 and the name "Neuer Park". The lambda turns each name
// into part of the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, CarryThroughTest,
    ::testing::Values(
        FileCase {"unknownKeyInTheHeader",
            {"- title", "T", "- autor", "Ich", ">", "- plugintyp", "Haus", "<"},
            {u"Zeile 3: - autor (Plugininformationen: "_s + unknownKey + u")"_s}, {}, OnSave::Written},
        FileCase {"unknownKeyInABlock", {">", "- plugintyp", "Haus", "- name", "Villa", "- anbau", "ja", "<"},
            {u"Zeile 6: - anbau (Block \u201eVilla\u201c: "_s + unknownKey + u")"_s}, {}, OnSave::Written},
        FileCase {"noteLines", {"; von Hand", ">", "- plugintyp", "Haus", "; Notiz", "<", "; danach"},
            {u"Zeile 1: ; von Hand (Plugininformationen: weder Eintrag noch Blockmarke)"_s,
                u"Zeile 5: ; Notiz (Block \u201e<unnamed>\u201c: weder Eintrag noch Blockmarke)"_s,
                u"Zeile 7: ; danach (Block \u201e<unnamed>\u201c: weder Eintrag noch Blockmarke)"_s},
            {}, OnSave::Written, {"; von Hand", ">", "- plugintyp", "Haus", "; Notiz", "; danach", "<"}},
        FileCase {"unknownType",
            {">", "- plugintyp", "Drache", "- feuer", "ja", "<", ">", "- plugintyp", "Haus", "<"},
            {u"Zeile 2: - plugintyp (Block \u201eDrache (unbekannter Typ)\u201c: unbekannter Plugintyp "
             u"\u201eDrache\u201c)"_s,
                u"Zeile 4: - feuer (Block \u201eDrache (unbekannter Typ)\u201c: unbekannter Plugintyp "
                u"\u201eDrache\u201c)"_s},
            {}, OnSave::Written},
        FileCase {"typeInOtherLetterCase", {">", "- plugintyp", "haus", "- name", "Villa", "<"},
            {u"Zeile 2: - plugintyp (Block \u201ehaus (unbekannter Typ)\u201c: unbekannter Plugintyp "
             u"\u201ehaus\u201c, bekannt ist \u201eHaus\u201c)"_s,
                u"Zeile 4: - name (Block \u201ehaus (unbekannter Typ)\u201c: unbekannter Plugintyp "
                u"\u201ehaus\u201c, bekannt ist \u201eHaus\u201c)"_s},
            {}, OnSave::Written},
        FileCase {"duplicateKey",
            {">", "- plugintyp", "Haus", "- name", "A", "- anbau", "ja", "- name", "B", "<"},
            {u"Zeile 6: - anbau (Block \u201eA\u201c: "_s + unknownKey + u")"_s},
            {u"Zeile 8: - name (Block \u201eA\u201c: Schl\u00fcssel doppelt, gelesen wird nur der erste Eintrag)"_s},
            OnSave::Asked, {">", "- plugintyp", "Haus", "- name", "A", "- anbau", "ja", "<"}},
        FileCase {"writtenKeyNotRead", {">", "- plugintyp", "Park", "- width", "9", "<"}, {},
            {u"Zeile 4: - width (Block \u201eNeuer Park\u201c: der Parameter wird unter einem anderen "
             u"Schl\u00fcssel gelesen)"_s},
            OnSave::Asked, {">", "- plugintyp", "Park", "- name", "Neuer Park", "- width", "3", "<"}},
        // For a refused save, `saved` holds the line the message names.
        FileCase {"blockOpenedInABlock", {">", "- plugintyp", "Haus", ">", "- plugintyp", "Haus", "<"}, {},
            {u"Zeile 4: > ("_s + opensInside + u")"_s, u"Zeile 1: > ("_s + outOfOrder + u")"_s,
                u"Zeile 2: - plugintyp ("_s + outOfOrder + u")"_s,
                u"Zeile 5: - plugintyp ("_s + outOfOrder + u")"_s, u"Zeile 7: < ("_s + outOfOrder + u")"_s},
            OnSave::Refused, {"4"}},
        FileCase {"blockClosedTwice", {">", "- plugintyp", "Haus", "<", "<"}, {},
            {u"Zeile 5: < ("_s + closesOutside + u")"_s, u"Zeile 1: > ("_s + outOfOrder + u")"_s,
                u"Zeile 2: - plugintyp ("_s + outOfOrder + u")"_s, u"Zeile 4: < ("_s + outOfOrder + u")"_s},
            OnSave::Refused, {"5"}},
        FileCase {"blockClosedInTheHeader", {"- title", "T", "<", ">", "- plugintyp", "Haus", "<"}, {},
            {u"Zeile 3: < ("_s + closesOutside + u")"_s, u"Zeile 4: > ("_s + outOfOrder + u")"_s,
                u"Zeile 5: - plugintyp ("_s + outOfOrder + u")"_s, u"Zeile 7: < ("_s + outOfOrder + u")"_s},
            OnSave::Refused, {"3"}},
        FileCase {"blockOpenedOnTheLastLine", {">", "- plugintyp", "Haus", ">"}, {},
            {u"Zeile 4: > ("_s + opensInside + u")"_s, u"Zeile 1: > ("_s + outOfOrder + u")"_s,
                u"Zeile 2: - plugintyp ("_s + outOfOrder + u")"_s},
            OnSave::Refused, {"4"}}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

class NotAPluginFileTest : public AppFixture
{
};

// A file that does not look like text opens with a message saying so, and a save into it asks first; Nein
// keeps its bytes. Text in an 8-bit code page is a plugin file like any other.
TEST_F(NotAPluginFileTest, OpensWithAMessageAndASaveIntoItAsksFirst)
{
    // The bytes FC, E4, F6 and DF are the Latin-1 letters ü, ä, ö and ß; in this sequence they are
    // not valid UTF-8.
    const QByteArray latin1 = "- title\r\nM\xfchle \xe4\xf6\xdf\r\n>\r\n- plugintyp\r\nHaus\r\n<\r\n"_ba;
    // The _ba literals keep their full length, while a QByteArray built from a plain char pointer
    // would end at the first NUL, the byte these cases are about. "\x7f" stands in a literal of
    // its own because the E of "ELF" is a hex digit and would be taken into the escape.
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool binary;
    } files[] = {
        {"all NUL", QByteArray(2048, '\0'), true},
        {"binary with some text",
            "\x7f"
            "ELF\x02\x01\x01\0\0\0- title\nT\n\0\x01\x02\x03>\n<\n"_ba,
            true},
        {"text with one NUL", "- title\r\nT\0\r\n>\r\n- plugintyp\r\nHaus\r\n<\r\n"_ba, true},
        {"Latin-1 umlauts", latin1, false},
    };
    for (const auto& f : files) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(f.name) + (yes ? ", Ja" : ", Nein"));
            start();
            const QString file = path(u"daten.ini"_s);
            writeBytes(file, f.bytes);
            if (f.binary)
                script->expectNotify();
            // The script outlives the applet of each round and its list keeps growing, so a round
            // finds its own dialogs by the size at its start.
            const size_t opened = script->shown().size();
            drop(file);
            ASSERT_EQ(tabNames(), QStringList({"Hilfe", "daten.ini"}));
            if (f.binary) {
                ASSERT_EQ(script->shown().size(), opened + 1);
                EXPECT_EQ(script->shown()[opened].text, LoadReport::binaryMessage(file));
                EXPECT_EQ(script->shown()[opened].text,
                    u"Die Datei "_s + file
                        + u" sieht nicht wie eine Plugindatei aus (sie enth\u00e4lt Bin\u00e4rdaten)."_s);
                EXPECT_TRUE(script->shown()[opened].serious);
                script->answerConfirm(yes);
            } else {
                EXPECT_EQ(script->shown().size(), opened);
            }
            const size_t before = script->shown().size();
            clickToolbar(Save);
            EXPECT_EQ(script->pending(), 0);
            if (f.binary) {
                ASSERT_EQ(script->shown().size(), before + 1);
                EXPECT_EQ(script->shown().back().kind, ScriptedDialogs::Kind::Confirm);
                EXPECT_EQ(script->shown().back().text,
                    LoadReport::binaryMessage(file)
                        + u"\r\nBeim Speichern wird sie als Plugindatei neu geschrieben. Trotzdem speichern?"_s);
            } else {
                EXPECT_EQ(script->shown().size(), before) << "nothing to ask";
            }
            // The text file asks nothing, so it is written in the Nein round as well.
            const bool written = yes || !f.binary;
            if (written) {
                EXPECT_FALSE(readBytes(file).contains('\0'));
                EXPECT_TRUE(readBytes(file).endsWith("<\r\n"));
                // The file is a plugin file now: saving again asks nothing.
                clickToolbar(Save);
                // The one extra entry is the question of the first save; the second save must not
                // add another.
                EXPECT_EQ(script->shown().size(), before + (f.binary ? 1 : 0));
            } else {
                EXPECT_EQ(readBytes(file), f.bytes) << "nothing is written";
                // Another file is no question.
                script->answerFile(path(u"andere.ini"_s));
                clickToolbar(SaveAs);
                EXPECT_TRUE(QFile::exists(path(u"andere.ini"_s)));
                EXPECT_EQ(readBytes(file), f.bytes);
                // Removed so that the next round's "Speichern unter..." does not meet an existing
                // file, which would bring up the question about replacing it.
                QFile::remove(path(u"andere.ini"_s));
            }
            EXPECT_EQ(script->pending(), 0);
            applet.reset();
        }
    }
}

} // namespace
