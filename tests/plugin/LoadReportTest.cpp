/*
 * Checks what the program tells the user about lines of a plugin file that it could not take in. A
 * list of lines becomes a reader, the reader is read against a small set of definitions, and the
 * resulting LoadReport is compared as German text, with what a save would drop kept apart from
 * what it carries over unchanged. Further tests check the complete messages built from these
 * lists, and that the shipped examples give an empty report. Line indices in the code count from
 * 0, line numbers in the texts from 1.
 */
#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "plugin/LoadReport.h"
#include "plugin/PluginValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The buffer ends with this function, so the reader must not need it once read() has returned.
std::unique_ptr<TPluginReader> readerOfLines(const QStringList& lines)
{
    QBuffer buffer;
    buffer.setData(lines.join(u'\n').toLatin1());
    return TPluginReader::read(&buffer);
}

// A header parameter, a type with two parameters (one read and written under different keys) and a
// second type with one.
std::unique_ptr<TPlugin> definitions()
{
    // Each parameter takes four lines: label, key for reading, key for writing and default value.
    // "Leistung" is thus read from "leistung" but written as "power", which the case
    // savedKeyIsNotTheReadKey relies on. The first parameter stands before any type and so belongs
    // to the header.
    const QStringList lines = {u"Titel"_s, u"title"_s, u"title"_s, u""_s, u">M\u00fchle"_s, u"Name"_s,
        u"name"_s, u"name"_s, u"Neue M\u00fchle"_s, u"Leistung"_s, u"leistung"_s, u"power"_s, u"5"_s, u"<"_s,
        u">Park"_s, u"Name"_s, u"name"_s, u"name"_s, u"Neuer Park"_s, u"<"_s};
    QBuffer buffer;
    buffer.setData(lines.join(u'\n').toLatin1());
    return TPlugin::Load(&buffer);
}

// The report of a file as opening it gives it.
LoadReport reportOf(const TPluginReader& reader, const TPlugin& plugin)
{
    // The values are only needed to produce the report and are discarded here.
    PluginValues values(plugin);
    return *values.read(reader);
}

// Blocks count from 1, as scope 0 is the header, whose title is passed separately.
QString blockTitle(int scope)
{
    return u"B%1"_s.arg(scope);
}

struct ReportCase
{
    // Used as the test's name, so only letters, digits and underscores are possible.
    const char* name;
    QStringList lines;
    QStringList expected; // what a save drops
    QStringList carried {}; // what a save writes back unchanged
    // Keeps GoogleTest from dumping the struct byte by byte when a case fails.
    friend void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }
};

class LoadReportOf : public testing::TestWithParam<ReportCase>
{
};

TEST_P(LoadReportOf, ListsTheLinesASaveWouldDropAndThoseItCarries)
{
    const auto plugin = definitions();
    ASSERT_TRUE(plugin);
    const auto reader = readerOfLines(GetParam().lines);
    ASSERT_TRUE(reader);
    const LoadReport report = reportOf(*reader, *plugin);
    // The count may be negative, so it is raised to 0. Then no block counts as read, and a request
    // for the title of any block from 1 on fails the test.
    const int blocksRead = std::max(reader->CountScopes(), 0);
    const auto titleOfReadBlock = [&](int scope) {
        EXPECT_LE(scope, blocksRead) << "only blocks that were read have a title";
        return blockTitle(scope);
    };
    EXPECT_EQ(report.describe(u"Plugininformationen"_s, titleOfReadBlock), GetParam().expected);
    EXPECT_EQ(report.describeCarried(u"Plugininformationen"_s, titleOfReadBlock), GetParam().carried);
    // A report is empty only if there is nothing to drop and nothing to carry; carried lines alone
    // already make it non-empty.
    EXPECT_EQ(report.isEmpty(), GetParam().expected.isEmpty() && GetParam().carried.isEmpty());
}

// Lines with this reason are carried and not dropped: the program does not understand them but can
// write them back in their block.
const QString unknownKey = u"kein Parameter mit diesem Schl\u00fcssel"_s;
// One marker in the wrong place makes all blocks unreadable. This reason goes to the remaining
// markers and entries of the blocks, while the marker at fault gets one of the two reasons below.
const QString outOfOrder = u"Blockmarken in falscher Reihenfolge, kein Block lesbar"_s;
// Names the place where the order breaks, which is where the user has to repair the file.
const QString opensInside = u"hier geraten die Blockmarken in falsche Reihenfolge: ein \u201e>\u201c beginnt "
                            u"einen Block, bevor der vorige mit \u201e<\u201c geendet hat"_s;
const QString closesOutside = u"hier geraten die Blockmarken in falsche Reihenfolge: ein \u201e<\u201c ohne "
                              u"\u201e>\u201c davor: hier ist kein Block offen"_s;

INSTANTIATE_TEST_SUITE_P(LoadReport, LoadReportOf,
    testing::Values(ReportCase {"empty", {}, {}},
        ReportCase {"everythingRead",
            {u"- title"_s, u"T"_s, u">"_s, u"- plugintyp"_s, u"M\u00fchle"_s, u"- Name"_s, u"W"_s,
                u"-leistung"_s, u"7"_s, u"<"_s, u">"_s, u"- plugintyp"_s, u"Park"_s, u"<"_s},
            {}},
        ReportCase {"emptyLinesAndRestOfKeyLineIgnored",
            {u""_s, u"- title alt"_s, u"T"_s, u""_s, u">"_s, u"- plugintyp"_s, u"Park"_s, u"<"_s, u""_s}, {}},
        ReportCase {"unknownKeyInBlock",
            {u">"_s, u"- plugintyp"_s, u"M\u00fchle"_s, u"- name"_s, u"W"_s, u"- lizenz"_s, u"frei"_s,
                u"<"_s},
            {}, {u"Zeile 6: - lizenz (Block \u201eB1\u201c: "_s + unknownKey + u")"_s}},
        ReportCase {"unknownKeyInHeader", {u"- autor"_s, u"Ich"_s, u"- title"_s, u"T"_s}, {},
            {u"Zeile 1: - autor (Plugininformationen: "_s + unknownKey + u")"_s}},
        ReportCase {"keyOfAnotherType", {u">"_s, u"- plugintyp"_s, u"Park"_s, u"- leistung"_s, u"7"_s}, {},
            {u"Zeile 4: - leistung (Block \u201eB1\u201c: "_s + unknownKey + u")"_s}},
        ReportCase {"savedKeyIsNotTheReadKey",
            {u">"_s, u"- plugintyp"_s, u"M\u00fchle"_s, u"- power"_s, u"7"_s},
            {u"Zeile 4: - power (Block \u201eB1\u201c: der Parameter wird unter einem anderen Schl\u00fcssel "
             u"gelesen)"_s}},
        ReportCase {"keyAfterKey",
            {u">"_s, u"- plugintyp"_s, u"Park"_s, u"- lizenz"_s, u"- exportzoll"_s, u"3"_s, u"<"_s}, {},
            {u"Zeile 4: - lizenz (Block \u201eB1\u201c: "_s + unknownKey + u")"_s,
                u"Zeile 5: - exportzoll (Block \u201eB1\u201c: "_s + unknownKey + u")"_s}},
        ReportCase {"repeatedKeys",
            {u"- title"_s, u"A"_s, u"- Title"_s, u"B"_s, u">"_s, u"- plugintyp"_s, u"Park"_s,
                u"- plugintyp"_s, u"M\u00fchle"_s},
            {u"Zeile 3: - Title (Plugininformationen: Schl\u00fcssel doppelt, gelesen wird nur der erste "
             u"Eintrag)"_s,
                u"Zeile 8: - plugintyp (Block \u201eB1\u201c: Schl\u00fcssel doppelt, gelesen wird nur der "
                u"erste Eintrag)"_s}},
        ReportCase {"keyWithoutValue", {u"- title"_s},
            {u"Zeile 1: - title (Plugininformationen: Eintrag ohne Wertzeile am Dateiende)"_s}},
        ReportCase {"unknownType",
            {u">"_s, u"- plugintyp"_s, u"Park"_s, u"<"_s, u">"_s, u"- plugintyp"_s, u"Wasserm\u00fchle"_s,
                u"- name"_s, u"X"_s, u"<"_s},
            {},
            {u"Zeile 6: - plugintyp (Block \u201eB2\u201c: unbekannter Plugintyp \u201eWasserm\u00fchle\u201c)"_s,
                u"Zeile 8: - name (Block \u201eB2\u201c: unbekannter Plugintyp \u201eWasserm\u00fchle\u201c)"_s}},
        ReportCase {"typeComparedExactly", {u">"_s, u"- plugintyp"_s, u"park"_s}, {},
            {u"Zeile 2: - plugintyp (Block \u201eB1\u201c: unbekannter Plugintyp \u201epark\u201c, "
             u"bekannt ist \u201ePark\u201c)"_s}},
        ReportCase {"noType", {u">"_s, u"- name"_s, u"X"_s, u"<"_s}, {},
            {u"Zeile 2: - name (Block \u201eB1\u201c: kein Plugintyp angegeben)"_s}},
        ReportCase {"markersOutOfOrder",
            {u"- title"_s, u"T"_s, u">"_s, u"- plugintyp"_s, u"Park"_s, u">"_s, u"<"_s},
            {u"Zeile 6: > ("_s + opensInside + u")"_s, u"Zeile 3: > ("_s + outOfOrder + u")"_s,
                u"Zeile 4: - plugintyp ("_s + outOfOrder + u")"_s, u"Zeile 7: < ("_s + outOfOrder + u")"_s}},
        ReportCase {"closingMarkerInABlockAfterItsEnd",
            {u"; vorn"_s, u">"_s, u"- plugintyp"_s, u"Park"_s, u"<"_s, u"<"_s, u">"_s, u"- plugintyp"_s,
                u"Park"_s, u"<"_s},
            {u"Zeile 6: < ("_s + closesOutside + u")"_s, u"Zeile 2: > ("_s + outOfOrder + u")"_s,
                u"Zeile 3: - plugintyp ("_s + outOfOrder + u")"_s, u"Zeile 5: < ("_s + outOfOrder + u")"_s,
                u"Zeile 7: > ("_s + outOfOrder + u")"_s, u"Zeile 8: - plugintyp ("_s + outOfOrder + u")"_s,
                u"Zeile 10: < ("_s + outOfOrder + u")"_s},
            {u"Zeile 1: ; vorn (Plugininformationen: weder Eintrag noch Blockmarke)"_s}},
        ReportCase {"closingMarkerInHeader", {u"<"_s, u"- title"_s, u"T"_s},
            {u"Zeile 1: < ("_s + closesOutside + u")"_s, u"Zeile 2: - title ("_s + outOfOrder + u")"_s}},
        ReportCase {"otherLines",
            {u"; Kommentar"_s, u"- title"_s, u"T"_s, u">"_s, u"- plugintyp"_s, u"Park"_s, u"<"_s, u"Rest"_s,
                u" - name"_s},
            {},
            {u"Zeile 1: ; Kommentar (Plugininformationen: weder Eintrag noch Blockmarke)"_s,
                u"Zeile 8: Rest (Block \u201eB1\u201c: weder Eintrag noch Blockmarke)"_s,
                u"Zeile 9:  - name (Block \u201eB1\u201c: weder Eintrag noch Blockmarke)"_s}},
        ReportCase {"inFileOrderWhateverTheReason",
            {u"x"_s, u"- autor"_s, u"A"_s, u">"_s, u"- plugintyp"_s, u"Haus"_s, u"<"_s, u">"_s,
                u"- plugintyp"_s, u"Park"_s, u"- lizenz"_s, u"frei"_s, u"- plugintyp"_s, u"Park"_s, u"y"_s,
                u"<"_s},
            {u"Zeile 13: - plugintyp (Block \u201eB2\u201c: Schl\u00fcssel doppelt, gelesen wird nur der "
             u"erste "
             u"Eintrag)"_s},
            {u"Zeile 1: x (Plugininformationen: weder Eintrag noch Blockmarke)"_s,
                u"Zeile 2: - autor (Plugininformationen: "_s + unknownKey + u")"_s,
                u"Zeile 5: - plugintyp (Block \u201eB1\u201c: unbekannter Plugintyp \u201eHaus\u201c)"_s,
                u"Zeile 11: - lizenz (Block \u201eB2\u201c: "_s + unknownKey + u")"_s,
                u"Zeile 15: y (Block \u201eB2\u201c: weder Eintrag noch Blockmarke)"_s}},
        ReportCase {"longLineCut", {QString(70, u'y')}, {},
            {u"Zeile 1: "_s + QString(60, u'y')
                + u"\u2026 (Plugininformationen: weder Eintrag noch Blockmarke)"_s}}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// Twenty unknown lines before a block of an unknown type: the first fifteen lines in file order, then the
// count of the rest. All of them are carried.
TEST(LoadReport, MessageListsFifteenFindingsAndCountsTheRest)
{
    const auto plugin = definitions();
    ASSERT_TRUE(plugin);
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << u"x%1"_s.arg(i);
    // Of these four lines only the type entry is a finding, as the markers are in order and "Haus"
    // is its value. With the 20 lines before it that makes 21 findings, and 21 - 15 leaves the 6
    // in the last line.
    lines << u">"_s << u"- plugintyp"_s << u"Haus"_s << u"<"_s;
    const auto reader = readerOfLines(lines);
    ASSERT_TRUE(reader);

    QStringList expected;
    for (int i = 1; i <= 15; ++i)
        expected << u"Zeile %1: x%1 (Plugininformationen: weder Eintrag noch Blockmarke)"_s.arg(i);
    expected << u"\u2026 und 6 weitere"_s;
    const LoadReport report = reportOf(*reader, *plugin);
    const QStringList carried = report.describeCarried(u"Plugininformationen"_s, blockTitle);
    EXPECT_EQ(carried, expected);
    // Nothing would be lost here, so the list for the drop side has to stay empty, without even a
    // line counting the rest.
    EXPECT_EQ(report.describe(u"Plugininformationen"_s, blockTitle), QStringList());

    const QString intro = u"Die Datei /a/b.ini enth\u00e4lt Inhalte, die modBench nicht kennt."_s;
    // With nothing dropped, the message consists of the introduction and the carried lines only.
    EXPECT_EQ(LoadReport::message(u"/a/b.ini"_s, {}, carried),
        intro + u" Sie werden beim Speichern unver\u00e4ndert \u00fcbernommen:\r\n"_s
            + expected.join(u"\r\n"_s));
    // Written by hand, since message() and question() take finished lines and do not look at a
    // report.
    const QStringList dropped {u"Zeile 30: - title (doppelt)"_s};
    const QString droppedText = u"beim Speichern nicht mitgeschrieben:\r\nZeile 30: - title (doppelt)"_s;
    // Carried lines come first and the dropped ones follow in a sentence of their own. The list is
    // already cut to fifteen entries by then and is inserted as it is.
    EXPECT_EQ(LoadReport::message(u"/a/b.ini"_s, dropped, carried),
        intro + u" Sie werden beim Speichern unver\u00e4ndert \u00fcbernommen:\r\n"_s
            + expected.join(u"\r\n"_s) + u"\r\nDiese Inhalte w\u00fcrden "_s + droppedText);
    // The question before saving names only what would be lost. Carried lines are written back, so
    // they are no reason to ask.
    EXPECT_EQ(LoadReport::question(u"/a/b.ini"_s, dropped),
        intro + u" Sie w\u00fcrden "_s + droppedText + u"\r\nTrotzdem speichern?"_s);
}

// The first marker out of order is named even when more lines than a message lists stand before it.
TEST(LoadReport, NamesTheFirstMarkerOutOfOrderBeyondTheListedLines)
{
    const auto plugin = definitions();
    ASSERT_TRUE(plugin);
    // Twenty blocks of four lines: the block with number n, counted from 1, covers the indices 4n
    // - 4 to 4n - 1, so block 15 ends at index 59.
    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines << u">"_s << u"- plugintyp"_s << u"Park"_s << u"<"_s;
    lines[59] = u">"_s; // the closing marker of block 15: a block opens inside it
    const auto reader = readerOfLines(lines);
    ASSERT_TRUE(reader);
    const LoadReport report = reportOf(*reader, *plugin);
    // The index counts from 0, so it is one less than the line number in the texts.
    EXPECT_EQ(report.markerFault(), 59);
    const QStringList described = report.describe(u"Plugininformationen"_s, blockTitle);
    // Fifteen findings and the line that counts the rest.
    ASSERT_EQ(described.size(), 16);
    // In file order this finding would lie far behind the fifteenth and vanish into the count, so
    // it is moved to the front.
    EXPECT_EQ(described.front(), u"Zeile 60: > ("_s + opensInside + u")"_s);
    // After the marker at fault the list starts again at the top of the file.
    EXPECT_EQ(described[1], u"Zeile 1: > ("_s + outOfOrder + u")"_s);
    // 20 blocks of 4 lines, each block three findings (the type entry is one): 60, 15 listed.
    EXPECT_EQ(described.back(), u"\u2026 und 45 weitere"_s);
    // This file has no header lines, and lines of blocks that were not read are not carried.
    EXPECT_TRUE(report.carriedLines().empty());
    // The message after loading says that the file is not saved into, not what a save would drop.
    const QString intro = u"Die Datei /a/b.ini enth\u00e4lt Inhalte, die modBench nicht kennt."_s;
    const QString refused = u"Ab Zeile 60 stehen ihre Blockmarken in falscher Reihenfolge: modBench hat ihre "
                            u"Bl\u00f6cke nicht gelesen und speichert nicht in diese Datei, nur mit "
                            u"\u201eSpeichern unter...\u201c in eine andere:"_s;
    // This carried line is made up as well, because the report above has none.
    const QStringList carried {u"Zeile 1: x"_s};
    // The last argument is the index of the marker at fault. It switches to the wording that
    // refuses to save into the file, and index 59 appears as "Zeile 60".
    EXPECT_EQ(LoadReport::message(u"/a/b.ini"_s, described, {}, 59),
        intro + u" "_s + refused + u"\r\n"_s + described.join(u"\r\n"_s));
    // Carried lines keep their place ahead of the refusal, in the same order as without a marker
    // fault.
    EXPECT_EQ(LoadReport::message(u"/a/b.ini"_s, described, carried, 59),
        intro + u" Sie werden beim Speichern unver\u00e4ndert \u00fcbernommen:\r\nZeile 1: x\r\n"_s + refused
            + u"\r\n"_s + described.join(u"\r\n"_s));
    // The usual wording would suggest that a save goes ahead and loses lines, although this file
    // is not saved into at all.
    EXPECT_FALSE(LoadReport::message(u"/a/b.ini"_s, described, {}, 59).contains(u"nicht mitgeschrieben"_s));
    // Takes an index from 0 too, so 60 becomes "Zeile 61".
    EXPECT_EQ(LoadReport::markerFaultMessage(u"/a/b.ini"_s, 60),
        u"Die Datei /a/b.ini wird nicht \u00fcberschrieben: Ab Zeile 61 stehen ihre Blockmarken in falscher "
        u"Reihenfolge, daher hat modBench ihre Bl\u00f6cke nicht gelesen. Speichern Sie das Plugin mit "
        u"\u201eSpeichern unter...\u201c in eine andere Datei."_s);
}

// The shipped examples are in the form the program saves them: nothing to report.
TEST(LoadReport, FindsNothingInTheExamples)
{
    // Uses the real definition file, since the small set above knows only two types.
    // MODBENCH_SOURCE_DIR must be a string literal, as it is joined to the path at compile time.
    const auto plugin = TPlugin::Load(QStringLiteral(MODBENCH_SOURCE_DIR "/plugin_parameter.def"));
    ASSERT_TRUE(plugin);
    const QDir examples(QStringLiteral(MODBENCH_SOURCE_DIR "/examples"));
    const QStringList files = examples.entryList({u"*.ini"_s}, QDir::Files);
    // Without this check an empty or missing folder would let the test pass without having read a
    // single file.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const auto reader = TPluginReader::read(examples.filePath(file));
        ASSERT_TRUE(reader) << file.toStdString();
        // Stricter than asking for no losses: an example may not even contain lines that would
        // merely be carried over, such as a comment.
        EXPECT_TRUE(reportOf(*reader, *plugin).isEmpty()) << file.toStdString();
    }
}

} // namespace
