// SaveNote all the way to the disk, against the same atomic and durable replace written by hand
// (temporary file in the folder, write, fdatasync, rename, fsync of the folder), from the same
// text, its conversion to bytes included; the save as "Valider" makes it, after its look at the
// note's bytes, against the same save after a look at the note's name alone; and SaveNote in a
// folder of 100,000 files against SaveNote in an empty one:
//   bench_save WORK_DIRECTORY   (on the disk to measure, not a tmpfs)

#include "frenchtext.h"
#include "notenaming.h"
#include "notestamp.h"
#include "notewriter.h"
#include "readfile.h"
#include "samples.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <tuple>
#include <unistd.h>

namespace {

constexpr int FullFolderFiles = 100000;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_save: %s\n", what);
    std::exit(1);
}

double timedSave(const QString &notePath, const QString &text)
{
    QElapsedTimer timer;
    timer.start();
    const SaveResult result = SaveNote(notePath, text);
    const double elapsed = Milliseconds(timer);
    if (!result.saved)
        fail(qPrintable(result.reason));
    return elapsed;
}

// The plainest save that is as safe: nothing is checked, no mode or owner kept.
double timedPlainSave(const QByteArray &folder, const QString &text)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray bytes = text.toUtf8();
    const int directory = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int fd = ::openat(directory, "plain.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (directory < 0 || fd < 0 ||
        ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() ||
        ::fdatasync(fd) != 0 || ::close(fd) != 0 ||
        ::renameat(directory, "plain.tmp", directory, "plain") != 0 || ::fsync(directory) != 0)
        fail("cannot save the plain file");
    ::close(directory);
    return Milliseconds(timer);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString base = QFile::decodeName(argv[1]);
    const QDate today = QDate::currentDate();
    for (const auto &[row, bytes, rounds] :
         {std::tuple{"save-1KB", qsizetype(1) << 10, 30}, {"save-10MB", qsizetype(10) << 20, 10}}) {
        const QTemporaryDir work(base + QStringLiteral("/save-XXXXXX"));
        const QString notePath = NotePathFor(today, work.path()).notePath;
        const QString text = QString::fromUtf8(frenchText(bytes));
        const QByteArray folder = QFile::encodeName(work.path());
        compareSides(
            row, rounds, [&] { return timedSave(notePath, text); },
            [&] { return timedPlainSave(folder, text); });
    }

    // "Valider" first sees whether the note still holds the bytes shown; a look at its name alone
    // is what that cost before.
    {
        const QTemporaryDir work(base + QStringLiteral("/checked-XXXXXX"));
        const QString notePath = NotePathFor(today, work.path()).notePath;
        const QString text = QString::fromUtf8(frenchText(1 << 10));
        timedSave(notePath, text);
        const auto checkedSave = [&](const std::function<NoteStamp()> &look) {
            QElapsedTimer timer;
            timer.start();
            if (!look().isNote())
                fail("cannot look at the note");
            return Milliseconds(timer) + timedSave(notePath, text);
        };
        compareSides(
            "save-1KB-checked", 30,
            [&] { return checkedSave([&] { return readNoteStamp(notePath); }); },
            [&] { return checkedSave([&] { return NoteStamp::current(notePath); }); });
    }

    // The files beside the note must not make its save slower.
    const QTemporaryDir full(base + QStringLiteral("/full-XXXXXX"));
    const QTemporaryDir empty(base + QStringLiteral("/empty-XXXXXX"));
    for (int i = 0; i < FullFolderFiles; ++i) {
        QFile other(full.filePath(QStringLiteral("autre fichier %1.txt").arg(i)));
        if (!other.open(QIODevice::WriteOnly))
            fail("cannot fill the folder");
    }
    const QString text = QString::fromUtf8(frenchText(1 << 10));
    const QString inFull = NotePathFor(today, full.path()).notePath;
    const QString inEmpty = NotePathFor(today, empty.path()).notePath;
    compareSides(
        "save-1KB-100000", 30, [&] { return timedSave(inFull, text); },
        [&] { return timedSave(inEmpty, text); });
    return 0;
}
