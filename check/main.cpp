/*
 * Hands the arguments after the program's path to CheckCommand and returns its status as the exit
 * code.
 */
#include <cstdio>

#include <QCoreApplication>
#include <QTextStream>

#include "check/CheckCommand.h"

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return CheckCommand::run(
        QCoreApplication::arguments().mid(1), QCoreApplication::applicationDirPath(), out, err);
}
