/*
 * Turns a command line into printed findings and an exit status. parse() sorts the arguments into
 * a Request; run() deals with faults and help first, then loads the definitions, then reads the
 * files one by one. Without --conflicts each file's findings are printed as soon as it is read;
 * with it, the blocks gather in a ConflictCheck that is printed after the last file. An unreadable
 * file does not stop the others, but its status outranks any finding.
 */
#include "check/CheckCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include "check/ConflictCheck.h"
#include "check/FileCheck.h"
#include "gui/files/FileError.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"

namespace {

constexpr const char* definitionFile = "plugin_parameter.def";
const QString definitionsOption = QStringLiteral("--definitions");

struct Request
{
    QString definitions;
    QStringList files;
    bool help = false;
    // Lists the blocks that several files define, instead of each file's findings.
    bool conflicts = false;
    // Why the command line cannot be followed; empty when it can.
    QString fault;
};

// Goes through all arguments even after a fault, so of several faults the last one is reported.
Request parse(const QStringList& arguments)
{
    Request request;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" counts as a file name. After "--" everything does, so a file whose name
        // begins with a dash can still be given.
        if (optionsEnd || !argument.startsWith(u'-') || argument == QLatin1String("-")) {
            request.files << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            request.help = true;
        } else if (argument == QLatin1String("--conflicts")) {
            request.conflicts = true;
        } else if (argument == definitionsOption) {
            // The next argument is taken whatever it looks like: "--definitions --help" reads
            // "--help" as the path. When the option comes last, i is already at the size here, and
            // the loop ends after its own increment.
            if (++i == arguments.size())
                request.fault = QStringLiteral("--definitions braucht eine Datei");
            else
                request.definitions = arguments[i];
        } else if (argument.startsWith(definitionsOption + u'=')) {
            // The option has 13 characters, so "--definitions=a.def" is cut from position 14,
            // leaving "a.def". With nothing after the equals sign the path stays empty and run()
            // falls back to the default file.
            request.definitions = argument.mid(definitionsOption.size() + 1);
        } else {
            request.fault = QStringLiteral("unbekannte Option „") + argument + QStringLiteral("“");
        }
    }
    // Help needs no file, and an earlier fault is kept because it says more than the missing file
    // would.
    if (request.fault.isEmpty() && !request.help && request.files.isEmpty())
        request.fault = QStringLiteral("keine Plugindatei angegeben");
    return request;
}

} // namespace

QString CheckCommand::usage()
{
    return QStringLiteral(
        "Aufruf: modbench-check [--definitions DATEI] PLUGINDATEI...\n"
        "        modbench-check [--definitions DATEI] --conflicts PLUGINDATEI...\n"
        "\n"
        "Prüft Plugindateien so, wie modBench sie lädt, und gibt jeden Fund in einer Zeile\n"
        "„Datei:Zeile: Grund“ aus: Blockmarken in falscher Reihenfolge, unbekannte Plugintypen,\n"
        "Schlüssel, die kein Parameter liest oder die doppelt vorkommen, andere Zeilen und Werte,\n"
        "die nach dem Speichern nicht unverändert gelesen würden.\n"
        "\n"
        "  --definitions DATEI  die Parameterdefinitionen (sonst plugin_parameter.def neben\n"
        "                       modbench-check)\n"
        "  --conflicts          nennt statt der Funde jeden Block (Plugintyp und Name), den\n"
        "                       mehr als eine der Dateien definiert, mit Datei und Zeile\n"
        "                       jeder Stelle\n"
        "  -h, --help           zeigt diese Hilfe\n"
        "\n"
        "Rückgabewert: 0 ohne Fund, 1 bei mindestens einem Fund, 2 wenn eine Datei oder die\n"
        "Definitionen nicht gelesen werden konnten. Mit --conflicts ist ein Fund ein Block,\n"
        "den mehrere Dateien definieren.\n");
}

int CheckCommand::run(
    const QStringList& arguments, const QString& programFolder, QTextStream& out, QTextStream& err)
{
    const Request request = parse(arguments);
    // Faults come before help: "--help" together with an unknown option prints the fault and
    // returns Unreadable.
    if (!request.fault.isEmpty()) {
        err << "modbench-check: " << request.fault << "\n\n" << usage();
        return Unreadable;
    }
    if (request.help) {
        out << usage();
        return NoFinding;
    }
    const QString definitionsPath = request.definitions.isEmpty()
        ? QDir(programFolder).filePath(QString::fromLatin1(definitionFile))
        : request.definitions;
    const std::unique_ptr<TPlugin> definitions = TPlugin::Load(definitionsPath);
    // Definitions that load but hold no group are refused as well, since no block could be matched
    // to a type; the message tells the two cases apart.
    if (!definitions || definitions->groups.empty()) {
        err << "modbench-check: Die Parameterdefinitionen " << definitionsPath
            << (definitions ? " enthalten keinen Plugintyp.\n" : " konnten nicht gelesen werden.\n");
        return Unreadable;
    }
    int status = NoFinding;
    // Raises the status only from NoFinding, so that findings of a later file do not hide an
    // earlier Unreadable.
    const auto print = [&](const QStringList& lines) {
        for (const QString& line : lines)
            out << line << '\n';
        if (!lines.isEmpty() && status == NoFinding)
            status = Findings;
    };
    // Keeps a pointer to the definitions, which therefore have to outlive it.
    ConflictCheck conflicts(*definitions);
    // A file named twice (by two patterns of a shell) is one mod, not two that clash.
    QSet<QString> taken;
    for (const QString& path : request.files) {
        if (request.conflicts) {
            // The canonical path makes "a.txt" and "./a.txt", or a link and its target, the same
            // file. It is empty for a file that does not exist; such a path is not remembered, so
            // each mention goes on to its own read error.
            const QString canonical = QFileInfo(path).canonicalFilePath();
            if (taken.contains(canonical))
                continue;
            if (!canonical.isEmpty())
                taken.insert(canonical);
        }
        gui::files::FileError why;
        const std::unique_ptr<TPluginReader> reader = TPluginReader::read(path, {}, &why);
        if (!reader) {
            err << FileCheck::printable(path) << ": Die Datei konnte nicht gelesen werden. " << why.sentence()
                << '\n';
            // Set without a condition, so it also replaces Findings from an earlier file.
            status = Unreadable;
            continue;
        }
        if (request.conflicts)
            conflicts.add(path, *reader);
        else
            print(FileCheck::check(path, *reader, *definitions));
    }
    // A clash can be known only once all files have been added.
    if (request.conflicts)
        print(conflicts.conflicts());
    return status;
}
