// SaveNote all the way to the disk, against write and fsync of the same bytes into a new file:
//   bench_save WORK_DIRECTORY   (on the disk to measure, not a tmpfs)

#include "frenchtext.h"
#include "notenaming.h"
#include "notewriter.h"
#include "samples.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Size
{
    const char *row;
    qsizetype bytes;
    int rounds;
    // Other notes in the folder, as in a diary kept for years.
    int otherNotes;
};

constexpr Size Sizes[] = {
    {"save-1KB", 1 << 10, 30, 0},
    {"save-10MB", 10 << 20, 10, 0},
    {"save-1KB-10000", 1 << 10, 30, 10000},
};

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_save: %s\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    for (const Size &size : Sizes) {
        const QTemporaryDir work(QFile::decodeName(argv[1]) + QStringLiteral("/save-XXXXXX"));
        const QDate today = QDate::currentDate();
        const QString notePath = NotePathFor(today, work.path()).notePath;
        const QByteArray plainPath = QFile::encodeName(work.filePath(QStringLiteral("plain")));
        for (int i = 1; i <= size.otherNotes; ++i) {
            QFile note(NotePathFor(today.addDays(-i), work.path()).notePath);
            if (!note.open(QIODevice::WriteOnly) || note.write("Une journée.\r\n") < 0)
                fail("cannot write the other notes");
        }
        const QByteArray bytes = FrenchText(size.bytes);
        const QString text = QString::fromUtf8(bytes);
        CompareSides(
            size.row, size.rounds,
            [&] {
                // Saving over the day's note, as "Valider" does after an edit.
                QElapsedTimer timer;
                timer.start();
                const SaveResult result = SaveNote(notePath, text);
                const double elapsed = Milliseconds(timer);
                if (!result.saved)
                    fail(qPrintable(result.reason));
                return elapsed;
            },
            [&] {
                ::unlink(plainPath.constData());
                QElapsedTimer timer;
                timer.start();
                const int fd =
                    ::open(plainPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (fd < 0 ||
                    ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() ||
                    ::fsync(fd) != 0)
                    fail("cannot write the plain file");
                ::close(fd);
                return Milliseconds(timer);
            });
    }
    return 0;
}
