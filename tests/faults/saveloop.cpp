// Saves one note again and again, alternating two texts, until it is killed. After each save it
// prints one line, so that whoever watches knows how far it got.
#include "notewriter.h"

#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: saveloop NOTE FIRST-TEXT SECOND-TEXT\n");
        return 2;
    }
    const QString note = QString::fromLocal8Bit(argv[1]);
    const QString texts[] = {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    for (unsigned long count = 0;; ++count) {
        const SaveResult result = SaveNote(note, texts[count % 2]);
        if (!result.saved) {
            std::fprintf(stderr, "%s\n", qPrintable(result.reason));
            return 1;
        }
        std::printf("%lu\n", count);
        std::fflush(stdout);
    }
}
