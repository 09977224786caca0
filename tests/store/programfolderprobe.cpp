// Stands for the diary in tst_programfolder: takes programFolder() once at start, then answers
// each line read on standard input with one line, "found PATH" or "lost REASON".

#include "programfolder.h"

#include <QTextStream>

int main()
{
    const FolderSource folder = programFolder();
    QTextStream in(stdin);
    QTextStream out(stdout);
    QString line;
    while (in.readLineInto(&line)) {
        const FolderLookup lookup = folder();
        out << (lookup.found() ? QStringLiteral("found ") + lookup.path
                               : QStringLiteral("lost ") + lookup.reason)
            << Qt::endl;
    }
    return 0;
}
