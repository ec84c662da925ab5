#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// modbench-check [--definitions FILE] FILE...: reads each plugin file as the window loads it and prints
// its findings (FileCheck) on `out`; problems with the command itself go to `err`.
class CheckCommand
{
public:
    enum Status : int {
        NoFinding = 0,
        Findings = 1,
        // A file or the definitions could not be read, or the command line is wrong.
        Unreadable = 2,
    };

    // `arguments` without the program's path. Without --definitions, plugin_parameter.def in
    // `programFolder` is read.
    static int run(
        const QStringList& arguments, const QString& programFolder, QTextStream& out, QTextStream& err);

    static QString usage();
};
