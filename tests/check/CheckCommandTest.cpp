/*
 * Runs the plugin file check on small files in a temporary folder and compares printed lines,
 * error text and exit status with exact expectations. write() lays down a file, run() calls
 * CheckCommand::run within the test process on two string streams and returns an Output, and
 * tables of cases feed the longer tests. The expected line numbers follow from the position of a
 * string in the written list, so inserting a line into a case shifts the numbers after it. The
 * last test starts the built program as a process of its own instead.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include "check/CheckCommand.h"
#include "tests/plugin/QtPrinters.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A header parameter, a type with two parameters (one read and written under different keys) and a
// second type with one.
const QStringList definitionLines = {u"Titel"_s, u"title"_s, u"title"_s, u""_s, u">M\u00fchle"_s, u"Name"_s,
    u"name"_s, u"name"_s, u"Neue M\u00fchle"_s, u"Leistung"_s, u"leistung"_s, u"power"_s, u"5"_s, u"<"_s,
    u">Park"_s, u"Name"_s, u"name"_s, u"name"_s, u"Neuer Park"_s, u"<"_s};

// Holds what one run() gave back. The printed text is kept twice: split for comparing findings,
// and whole where empty lines matter, as for the usage text.
struct Output
{
    int status;
    // The lines printed, without empty ones.
    QStringList out;
    // Kept unsplit, so tests can compare its beginning, line breaks included.
    QString err;
    QString printed;
};

// The temporary folder plays two parts: it is the current directory during run(), so cases can use
// bare file names, and it is the application folder, where the default definitions are looked up.
class CheckCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so nothing is written to a
        // folder that could not be made.
        ASSERT_TRUE(folder.isValid());
        write(u"plugin_parameter.def"_s, definitionLines);
    }

    // One byte per character, as the program reads files.
    QString write(const QString& name, const QStringList& lines) const
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Latin-1 turns "ü" into the single byte 0xFC. The last line gets a line end as well, so a
        // list of n strings gives n complete lines and string i stands on line i + 1.
        file.write(lines.join(u"\r\n"_s).toLatin1() + "\r\n");
        return file.fileName();
    }

    // Runs in the folder, which also holds the default definitions.
    Output run(const QStringList& arguments) const
    {
        // The current directory belongs to the whole process, so it is put back after the run;
        // otherwise later code would resolve relative names in a folder that is deleted with the
        // fixture.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int status = CheckCommand::run(arguments, folder.path(), outStream, errStream);
        // The streams may still hold text in their buffers; the strings are complete only after
        // the flush.
        outStream.flush();
        errStream.flush();
        QDir::setCurrent(previous);
        return {status, out.split(u'\n', Qt::SkipEmptyParts), err, out};
    }

    QTemporaryDir folder;
};

// An empty printed list stands for a clean file, and the expected status is derived from it.
struct FileCase
{
    const char* name;
    QStringList lines;
    QStringList printed;
};

// One line per finding, in line order, with the line counted from 1 and the reason as the window's load
// report and save warning see it.
TEST_F(CheckCommandTest, PrintsEachFindingOfAFileWithItsLine)
{
    // Header and block findings share this reason, and the place named before it tells them apart.
    const QString unknownKey = u"kein Parameter mit diesem Schl\u00fcssel"_s;
    const FileCase cases[] = {
        {"clean file",
            {u"- title"_s, u"T"_s, u">"_s, u"- plugintyp"_s, u"M\u00fchle"_s, u"- name"_s, u"N"_s, u"<"_s},
            {}},
        {"unknown key in a block",
            {u">"_s, u"- plugintyp"_s, u"M\u00fchle"_s, u"- bauzeitt"_s, u"5"_s, u"<"_s},
            {u"f.ini:4: - bauzeitt (Block \u201eNeue M\u00fchle\u201c: "_s + unknownKey + u")"_s}},
        {"unknown key in the header", {u"- autor"_s, u"X"_s},
            {u"f.ini:1: - autor (Plugininformationen: "_s + unknownKey + u")"_s}},
        {"key twice in one block",
            {u">"_s, u"- plugintyp"_s, u"Park"_s, u"- name"_s, u"A"_s, u"- name"_s, u"B"_s, u"<"_s},
            {u"f.ini:6: - name (Block \u201eA\u201c: Schl\u00fcssel doppelt, gelesen wird nur der erste Eintrag)"_s}},
        {"written key that is not read",
            {u">"_s, u"- plugintyp"_s, u"M\u00fchle"_s, u"- power"_s, u"7"_s, u"<"_s},
            {u"f.ini:4: - power (Block \u201eNeue M\u00fchle\u201c: der Parameter wird unter einem anderen "
             u"Schl\u00fcssel gelesen)"_s}},
        {"type in other letter case, named once for its block",
            {u">"_s, u"- plugintyp"_s, u"park"_s, u"- name"_s, u"X"_s, u"Notiz"_s, u"<"_s},
            {u"f.ini:2: - plugintyp (Block \u201epark (unbekannter Typ)\u201c: unbekannter Plugintyp "
             u"\u201epark\u201c, bekannt ist \u201ePark\u201c)"_s}},
        {"unknown type", {u">"_s, u"- plugintyp"_s, u"Drache"_s, u"<"_s},
            {u"f.ini:2: - plugintyp (Block \u201eDrache (unbekannter Typ)\u201c: unbekannter Plugintyp "
             u"\u201eDrache\u201c)"_s}},
        {"block without a type", {u">"_s, u"- name"_s, u"X"_s, u"<"_s},
            {u"f.ini:2: - name (Block \u201e(unbekannter Typ)\u201c: kein Plugintyp angegeben)"_s}},
        {"marker opening a block inside a block, named once",
            {u"- title"_s, u"T"_s, u">"_s, u"- plugintyp"_s, u"Park"_s, u"<"_s, u">"_s, u"- plugintyp"_s,
                u"Park"_s, u">"_s, u"- name"_s, u"X"_s, u"<"_s},
            {u"f.ini:10: > (hier geraten die Blockmarken in falsche Reihenfolge: ein \u201e>\u201c beginnt "
             u"einen Block, bevor der vorige mit \u201e<\u201c geendet hat)"_s}},
        {"marker closing outside a block, after a header finding", {u"- autor"_s, u"X"_s, u"<"_s},
            {u"f.ini:1: - autor (Plugininformationen: "_s + unknownKey + u")"_s,
                u"f.ini:3: < (hier geraten die Blockmarken in falsche Reihenfolge: ein \u201e<\u201c ohne "
                u"\u201e>\u201c davor: hier ist kein Block offen)"_s}},
        {"other line", {u"- title"_s, u"T"_s, u"Notiz zum Plugin"_s},
            {u"f.ini:3: Notiz zum Plugin (Plugininformationen: weder Eintrag noch Blockmarke)"_s}},
        {"key line without a value at the end", {u"- title"_s, u"T"_s, u"- autor"_s},
            {u"f.ini:3: - autor (Plugininformationen: Eintrag ohne Wertzeile am Dateiende)"_s}},
        {"value that would be read as a marker", {u"- title"_s, u">"_s},
            {u"f.ini:2: w\u00fcrde beim erneuten Laden nicht unver\u00e4ndert gelesen: Plugininformationen, "
             u"Titel: >"_s}},
        {"value that would be read as a key line of its scope", {u"- title"_s, u"- title"_s},
            {u"f.ini:2: w\u00fcrde beim erneuten Laden nicht unver\u00e4ndert gelesen: Plugininformationen, "
             u"Titel: - title"_s}},
        {"control bytes of a line escaped, a terminal sequence among them",
            {u"- title"_s, u"Ein Titel, lang genug, dass die Datei als Text gilt"_s,
                u"Notiz \u001b[2J\u001b]0;x\u0007 \u009b31m\tEnde\u007f"_s, u"- au\u001btor"_s, u"X"_s},
            {u"f.ini:3: Notiz \\x1B[2J\\x1B]0;x\\x07 \\x9B31m\\x09Ende\\x7F (Plugininformationen: weder "
             u"Eintrag noch Blockmarke)"_s,
                u"f.ini:4: - au\\x1Btor (Plugininformationen: "_s + unknownKey + u")"_s}},
        {"findings of several kinds in line order",
            {u"- autor"_s, u"X"_s, u">"_s, u"- plugintyp"_s, u"Ware"_s, u"<"_s, u">"_s, u"- plugintyp"_s,
                u"M\u00fchle"_s, u"- lizenz"_s, u"frei"_s, u"<"_s},
            {u"f.ini:1: - autor (Plugininformationen: "_s + unknownKey + u")"_s,
                u"f.ini:4: - plugintyp (Block \u201eWare (unbekannter Typ)\u201c: unbekannter Plugintyp "
                u"\u201eWare\u201c)"_s,
                u"f.ini:10: - lizenz (Block \u201eNeue M\u00fchle\u201c: "_s + unknownKey + u")"_s}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening for writing truncates the file, so each case replaces the f.ini of the one
        // before.
        write(u"f.ini"_s, c.lines);
        const Output output = run({u"f.ini"_s});
        EXPECT_EQ(output.out, c.printed);
        EXPECT_EQ(output.status, c.printed.isEmpty() ? CheckCommand::NoFinding : CheckCommand::Findings);
        // Findings belong to the normal output; the error stream stays empty even when the status
        // is Findings.
        EXPECT_EQ(output.err, QString());
    }
}

// A file that does not look like text gets one line, as the window says it once, not a line for each of
// its "lines"; a file name with control characters is printed escaped too.
TEST_F(CheckCommandTest, SaysOnceThatAFileLooksBinary)
{
    // Written directly, since write() takes lines of text and adds line ends, which would change
    // the raw bytes.
    QFile binary(folder.filePath(u"bild.ini"_s));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length is given because the data holds NUL bytes; without it QByteArray would stop at
    // the first one, after 8 bytes.
    binary.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n- title\nT\n", 26));
    binary.close();
    write(u"f\u001b[1m.ini"_s, {u"Notiz"_s});
    // One binary file, one with a finding and one that does not exist. The missing one is reported
    // on the error stream and does not stop the others from being checked.
    const Output output = run({u"bild.ini"_s, u"f\u001b[1m.ini"_s, u"fehlt\u001b.ini"_s});
    EXPECT_EQ(output.out,
        QStringList({u"bild.ini: sieht nicht wie eine Plugindatei aus (enth\u00e4lt Bin\u00e4rdaten), ihre "
                     u"Zeilen werden nicht gepr\u00fcft"_s,
            u"f\\x1B[1m.ini:1: Notiz (Plugininformationen: weder Eintrag noch Blockmarke)"_s}));
    EXPECT_EQ(
        output.err, u"fehlt\\x1B.ini: Die Datei konnte nicht gelesen werden. Die Datei existiert nicht.\n"_s);
    // An unreadable file outranks findings: both kinds occur in this run, and the status is
    // Unreadable.
    EXPECT_EQ(output.status, CheckCommand::Unreadable);
    write(u"f.ini"_s, {u"- title"_s, u"T"_s});
    // f.ini is clean, so the Findings status can come just from the binary file, whose single line
    // counts as a finding.
    EXPECT_EQ(run({u"bild.ini"_s, u"f.ini"_s}).status, CheckCommand::Findings);
}

// The window lists fifteen findings and counts the rest; the check prints every one.
TEST_F(CheckCommandTest, PrintsEveryFindingNotOnlyThoseAMessageLists)
{
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << u"- extra%1"_s.arg(i) << u"x"_s;
    write(u"f.ini"_s, lines);
    const Output output = run({u"f.ini"_s});
    // Fatal, because last() must not be called on an empty list.
    ASSERT_EQ(output.out.size(), 40);
    EXPECT_TRUE(output.out.last().startsWith(u"f.ini:79: - extra39 "_s)) << output.out.last().toStdString();
}

struct CommandCase
{
    const char* name;
    QStringList arguments;
    int status;
    QStringList out;
    // The start of what goes to the error output; empty when nothing does.
    QString err;
};

TEST_F(CheckCommandTest, CommandLineFilesAndDefinitions)
{
    write(u"clean.ini"_s, {u"- title"_s, u"T"_s});
    write(u"notiz.ini"_s, {u"Notiz"_s});
    write(u"other.def"_s, {u"Autor"_s, u"autor"_s, u"autor"_s, u""_s, u">Park"_s, u"<"_s});
    write(u"typeless.def"_s, {u"Titel"_s, u"title"_s, u"title"_s, u""_s});
    // The unknown line stands in the header, before any block, so the place named is the plugin's
    // own information.
    const QString notiz = u"notiz.ini:1: Notiz (Plugininformationen: weder Eintrag noch Blockmarke)"_s;
    // The same clean.ini passes with the default definitions and has a finding with other.def,
    // which knows "autor" but not "title". After "--" the word "--definitions" is taken as a file
    // name, so the complaint is about a file that does not exist. Unusable definitions or a wrong
    // command line give status 2 and no findings, while a plugin file that cannot be read leaves
    // the findings of the others in place.
    const CommandCase cases[] = {
        {"clean file", {u"clean.ini"_s}, 0, {}, {}},
        {"files in order", {u"notiz.ini"_s, u"clean.ini"_s, u"notiz.ini"_s}, 1, {notiz, notiz}, {}},
        {"other definitions", {u"--definitions"_s, u"other.def"_s, u"clean.ini"_s}, 1,
            {u"clean.ini:1: - title (Plugininformationen: kein Parameter mit diesem Schl\u00fcssel)"_s}, {}},
        {"other definitions with =", {u"--definitions=other.def"_s, u"clean.ini"_s}, 1,
            {u"clean.ini:1: - title (Plugininformationen: kein Parameter mit diesem Schl\u00fcssel)"_s}, {}},
        {"a file after -- that looks like an option", {u"--"_s, u"--definitions"_s}, 2, {},
            u"--definitions: Die Datei konnte nicht gelesen werden. Die Datei existiert nicht.\n"_s},
        {"unreadable file among others", {u"fehlt.ini"_s, u"notiz.ini"_s}, 2, {notiz},
            u"fehlt.ini: Die Datei konnte nicht gelesen werden. Die Datei existiert nicht.\n"_s},
        {"a folder is no plugin file", {u"."_s}, 2, {},
            u".: Die Datei konnte nicht gelesen werden. Das ist keine gew\u00f6hnliche Datei.\n"_s},
        {"unreadable definitions", {u"--definitions"_s, u"fehlt.def"_s, u"clean.ini"_s}, 2, {},
            u"modbench-check: Die Parameterdefinitionen fehlt.def konnten nicht gelesen werden."_s},
        {"definitions without a type", {u"--definitions"_s, u"typeless.def"_s, u"clean.ini"_s}, 2, {},
            u"modbench-check: Die Parameterdefinitionen typeless.def enthalten keinen Plugintyp."_s},
        {"no file", {}, 2, {}, u"modbench-check: keine Plugindatei angegeben\n\nAufruf: modbench-check"_s},
        {"--definitions without its file", {u"clean.ini"_s, u"--definitions"_s}, 2, {},
            u"modbench-check: --definitions braucht eine Datei"_s},
        {"unknown option", {u"-v"_s, u"clean.ini"_s}, 2, {},
            u"modbench-check: unbekannte Option \u201e-v\u201c"_s},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Output output = run(c.arguments);
        EXPECT_EQ(output.status, c.status);
        EXPECT_EQ(output.out, c.out);
        // An empty expectation needs its own test, since any text starts with the empty string.
        // Comparing just the start leaves room for what follows, such as the usage text.
        EXPECT_TRUE(c.err.isEmpty() ? output.err.isEmpty() : output.err.startsWith(c.err))
            << output.err.toStdString();
    }
}

// There is no field for error text, as the loop expects none for these cases.
struct ConflictCase
{
    const char* name;
    QStringList arguments;
    int status;
    QStringList out;
};

// A (type, name) pair that several files give is named at each of its places, with the others; the same
// name under two types, or twice in one file, is no conflict between mods. A block of an unknown type is
// read as no type.
TEST_F(CheckCommandTest, ConflictsNameEveryPlaceOfABlockThatSeveralFilesDefine)
{
    const auto block = [](const QString& type, const QString& name) {
        return QStringList {u">"_s, u"- plugintyp"_s, type, u"- name"_s, name, u"<"_s};
    };
    write(u"a.ini"_s, block(u"M\u00fchle"_s, u"Windm\u00fchle"_s) + block(u"Park"_s, u"Eiche"_s));
    write(u"b.ini"_s,
        QStringList {u"- title"_s, u"B"_s} + block(u"Park"_s, u"Windm\u00fchle"_s)
            + block(u"M\u00fchle"_s, u"Windm\u00fchle"_s));
    // The same two pairs as in a.ini in reverse order, which makes the order of the printed pairs
    // depend on which file is named first.
    write(u"c.ini"_s, block(u"Park"_s, u"Eiche"_s) + block(u"M\u00fchle"_s, u"Windm\u00fchle"_s));
    write(u"twice.ini"_s, block(u"Park"_s, u"Eiche"_s) + block(u"Park"_s, u"Eiche"_s));
    // Without a name entry a block has its type's default name, named at its type entry.
    write(u"default.ini"_s, {u">"_s, u"- plugintyp"_s, u"M\u00fchle"_s, u"<"_s});
    // Spells out the default name that default.ini leaves unsaid, so the two must meet as one
    // pair.
    write(u"new.ini"_s, block(u"M\u00fchle"_s, u"Neue M\u00fchle"_s));
    // Shares the name "Eiche" with a.ini, so a conflict would appear if blocks of unknown types
    // were compared by name.
    write(u"unknown.ini"_s, block(u"Drache"_s, u"Eiche"_s));
    write(u"empty.ini"_s, block(u"Park"_s, u""_s));
    write(u"park.ini"_s, block(u"Park"_s, u"Neuer Park"_s));
    // The last ">" opens a block while the first is still open. Its Park "Eiche" would match the
    // one in a.ini if files with broken markers took part.
    write(u"broken.ini"_s, {u">"_s, u"- plugintyp"_s, u"Park"_s, u"- name"_s, u"Eiche"_s, u">"_s});
    const QString mill = u"M\u00fchle \u201eWindm\u00fchle\u201c ist auch definiert in "_s;
    const QString oak = u"Park \u201eEiche\u201c ist auch definiert in "_s;
    // With c.ini, b.ini and a.ini in this order, "Eiche" comes first because it is met at c.ini:5,
    // and "Windmühle" follows from c.ini:11. Within a pair the places keep the order of the
    // command line, and each line lists the remaining places in that same order. A lone file gives
    // no conflict even with a repeated pair, and "./a.ini" counts as the same file as "a.ini". The
    // option may also stand between the files.
    const ConflictCase cases[] = {
        {"one file", {u"--conflicts"_s, u"a.ini"_s}, 0, {}},
        {"two files, same type and name; same name of another type is none",
            {u"--conflicts"_s, u"a.ini"_s, u"b.ini"_s}, 1,
            {u"a.ini:5: "_s + mill + u"b.ini:13"_s, u"b.ini:13: "_s + mill + u"a.ini:5"_s}},
        {"three files, pairs in the order of their first place",
            {u"c.ini"_s, u"--conflicts"_s, u"b.ini"_s, u"a.ini"_s}, 1,
            {u"c.ini:5: "_s + oak + u"a.ini:11"_s, u"a.ini:11: "_s + oak + u"c.ini:5"_s,
                u"c.ini:11: "_s + mill + u"b.ini:13, a.ini:5"_s,
                u"b.ini:13: "_s + mill + u"c.ini:11, a.ini:5"_s,
                u"a.ini:5: "_s + mill + u"c.ini:11, b.ini:13"_s}},
        {"twice in one file is no conflict of its own, but each place counts against another file",
            {u"--conflicts"_s, u"twice.ini"_s, u"a.ini"_s}, 1,
            {u"twice.ini:5: "_s + oak + u"twice.ini:11, a.ini:11"_s,
                u"twice.ini:11: "_s + oak + u"twice.ini:5, a.ini:11"_s,
                u"a.ini:11: "_s + oak + u"twice.ini:5, twice.ini:11"_s}},
        {"twice in one file alone", {u"--conflicts"_s, u"twice.ini"_s}, 0, {}},
        {"a file named twice is one file", {u"--conflicts"_s, u"a.ini"_s, u"./a.ini"_s}, 0, {}},
        {"default name at the type entry", {u"--conflicts"_s, u"default.ini"_s, u"new.ini"_s}, 1,
            {u"default.ini:3: M\u00fchle \u201eNeue M\u00fchle\u201c ist auch definiert in new.ini:5"_s,
                u"new.ini:5: M\u00fchle \u201eNeue M\u00fchle\u201c ist auch definiert in default.ini:3"_s}},
        {"unknown types and broken markers define nothing",
            {u"--conflicts"_s, u"unknown.ini"_s, u"broken.ini"_s, u"a.ini"_s, u"new.ini"_s}, 0, {}},
        {"an empty name entry stands for the default name", {u"--conflicts"_s, u"empty.ini"_s, u"park.ini"_s},
            1,
            {u"empty.ini:5: Park \u201eNeuer Park\u201c ist auch definiert in park.ini:5"_s,
                u"park.ini:5: Park \u201eNeuer Park\u201c ist auch definiert in empty.ini:5"_s}},
    };
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Output output = run(c.arguments);
        EXPECT_EQ(output.status, c.status);
        EXPECT_EQ(output.out, c.out);
        EXPECT_EQ(output.err, QString());
    }
    // The findings of a file are not printed with --conflicts; an unreadable file still gives status 2.
    write(u"notiz.ini"_s, {u"Notiz"_s});
    // The two lines expected are the Mühle "Windmühle" of a.ini and b.ini, one for each place. The
    // stray line in notiz.ini would have made a third if ordinary findings were printed here.
    const Output unreadable = run({u"--conflicts"_s, u"notiz.ini"_s, u"fehlt.ini"_s, u"a.ini"_s, u"b.ini"_s});
    EXPECT_EQ(unreadable.status, CheckCommand::Unreadable);
    EXPECT_EQ(unreadable.out.size(), 2);
    EXPECT_EQ(
        unreadable.err, u"fehlt.ini: Die Datei konnte nicht gelesen werden. Die Datei existiert nicht.\n"_s);
}

TEST_F(CheckCommandTest, HelpIsGermanAndNamesTheExitStatus)
{
    // Asking for help succeeds with status 0 although no plugin file is named, which otherwise
    // gives status 2.
    for (const QString& option : {u"--help"_s, u"-h"_s}) {
        const Output output = run({option});
        EXPECT_EQ(output.status, 0);
        // Compared with the unsplit text, because splitting drops the empty lines.
        EXPECT_EQ(output.printed, CheckCommand::usage());
        EXPECT_TRUE(CheckCommand::usage().startsWith(
            u"Aufruf: modbench-check [--definitions DATEI] PLUGINDATEI..."_s));
        EXPECT_TRUE(CheckCommand::usage().contains(u"0 ohne Fund, 1 bei mindestens einem Fund, 2 wenn"_s));
    }
}

// The built program lies in the application folder, beside plugin_parameter.def, and finds nothing in the
// examples, which the window opens without a report.
TEST(CheckProgram, ChecksTheExamplesWithTheDefinitionsBesideIt)
{
    QProcess check;
    const QDir examples(QStringLiteral(MODBENCH_SOURCE_DIR "/examples"));
    const QStringList files = examples.entryList({u"*.ini"_s}, QDir::Files);
    // Without this an empty list would start the program with no file at all, and the failure
    // would look like a faulty example.
    ASSERT_FALSE(files.isEmpty());
    // entryList() gives bare names, which the program has to resolve from its working directory.
    check.setWorkingDirectory(examples.path());
    check.start(QStringLiteral(MODBENCH_CHECK_PROGRAM), files);
    ASSERT_TRUE(check.waitForFinished(60000));
    // An exit code means something only after a normal exit, not after a crash.
    EXPECT_EQ(check.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                   << check.readAllStandardError().toStdString();

    // The second run shows that the program also reports something. This folder holds no
    // definitions, so the ones used to judge "lizenz" must come from somewhere other than the
    // working directory.
    QTemporaryDir folder;
    QFile faulty(folder.filePath(u"muehle.ini"_s));
    ASSERT_TRUE(faulty.open(QIODevice::WriteOnly));
    faulty.write("- lizenz\r\nfrei\r\n");
    // Closing writes out the buffered bytes before the other process reads the file.
    faulty.close();
    check.setWorkingDirectory(folder.path());
    // The same QProcess can be started again because the first run has finished.
    check.start(QStringLiteral(MODBENCH_CHECK_PROGRAM), {u"muehle.ini"_s});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 1);
    // Decoded as UTF-8, which the program's output has to be for the "ü" in the reason to match,
    // although plugin files themselves are read one byte per character.
    EXPECT_EQ(QString::fromUtf8(check.readAllStandardOutput()),
        u"muehle.ini:1: - lizenz (Plugininformationen: kein Parameter mit diesem Schl\u00fcssel)\n"_s);
}

} // namespace
