// Writes the note of one day, French text of about SIZE bytes, into DIRECTORY:
//   bench_notes DIRECTORY yyyy-MM-dd|today SIZE

#include "frenchtext.h"
#include "notenaming.h"

#include <QDate>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_notes DIRECTORY yyyy-MM-dd|today SIZE\n");
        return 2;
    }
    const QString day = QString::fromLocal8Bit(argv[2]);
    const QDate date = day == u"today" ? QDate::currentDate() : QDate::fromString(day, Qt::ISODate);
    const QString path = NotePathFor(date, QFile::decodeName(argv[1])).notePath;
    QFile file(path);
    if (!date.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(frenchText(QByteArray(argv[3]).toLongLong())) < 0) {
        std::fprintf(stderr, "bench_notes: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
