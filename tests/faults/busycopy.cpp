// One copy of the diary saving and erasing the same note as fast as it can for a while, as two
// windows on the same folder would. Prints the reason of each failure on a line of its own (its
// own line breaks made spaces), then
// "done" with the number of saves and erases.
#include "notewriter.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

namespace {

QString oneLine(QString text)
{
    return text.replace(u'\n', u' ');
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: busycopy NOTE TEXT MILLISECONDS\n");
        return 2;
    }
    const QString note = QString::fromLocal8Bit(argv[1]);
    const QString text = QString::fromLocal8Bit(argv[2]);
    const qint64 duration = QByteArray(argv[3]).toLongLong();
    QElapsedTimer clock;
    clock.start();
    long saves = 0;
    long erases = 0;
    for (long round = 0; clock.elapsed() < duration; ++round) {
        if (round % 4 == 3) {
            const EraseResult result = EraseNote(note);
            if (result.status == EraseResult::Status::Failed)
                std::printf("%s\n", qPrintable(oneLine(result.reason)));
            ++erases;
        } else {
            const SaveResult result = SaveNote(note, text);
            if (!result.saved)
                std::printf("%s\n", qPrintable(oneLine(result.reason)));
            ++saves;
        }
    }
    std::printf("done %ld %ld\n", saves, erases);
    return 0;
}
