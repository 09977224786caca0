// Note bytes to text and back through the diary's code pages (random bytes read and written as
// Windows-1252), against QString::fromUtf8 and toUtf8 of the same bytes, or for a Windows-1252
// note of the same text in UTF-8:  bench_conversion

#include "codepage.h"
#include "frenchtext.h"
#include "samples.h"
#include "windows1252.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

struct Input
{
    const char *row;
    QByteArray bytes;
    int rounds;
    // What the floor converts, when not the same bytes.
    QByteArray floorBytes = {};
};

Input windowsText(const char *row, qsizetype size, int rounds)
{
    const QByteArray utf8 = frenchText(size);
    return {row, Windows1252::toBytes(QString::fromUtf8(utf8)).value_or(QByteArray()), rounds,
            utf8};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Input inputs[] = {
        {"conversion-text-1MB", frenchText(1 << 20), 40},
        {"conversion-text-64MB", frenchText(64 << 20), 7},
        windowsText("conversion-windows1252-1MB", 1 << 20, 40),
        windowsText("conversion-windows1252-64MB", 64 << 20, 7),
        {"conversion-random-1MB", randomBytes(1 << 20), 40},
        {"conversion-random-64MB", randomBytes(64 << 20), 7},
    };
    for (const Input &input : inputs) {
        // Kept outside the timings, so that no side can skip its work.
        qsizetype sink = 0;
        compareSides(
            input.row, input.rounds,
            [&] {
                QElapsedTimer timer;
                timer.start();
                const NoteText note = CodePage::noteText(input.bytes);
                const QByteArray back = CodePage::noteBytes(note.text, note.coding).bytes;
                const double elapsed = Milliseconds(timer);
                if (back != input.bytes) {
                    std::fprintf(stderr, "bench_conversion: %s does not come back\n", input.row);
                    std::exit(1);
                }
                return elapsed;
            },
            [&] {
                QElapsedTimer timer;
                timer.start();
                const QString text =
                    QString::fromUtf8(input.floorBytes.isEmpty() ? input.bytes : input.floorBytes);
                const QByteArray back = text.toUtf8();
                const double elapsed = Milliseconds(timer);
                sink += back.size();
                return elapsed;
            });
        if (sink == 0)
            return 1;
    }
    return 0;
}
