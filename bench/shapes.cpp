// What a large note costs the text box, by the shape of its lines:
//   bench_shapes cost SHAPE BYTES   fills the diary's text box with BYTES of that shape, paints
//                                   it, and prints the milliseconds and the growth of RSS in MB
//   bench_shapes largest WORK_DIRECTORY SHAPE
//                                   the day-load of the largest note the diary accepts in that
//                                   shape, and the growth of RSS it brings
// SHAPE is empty-lines (CR LF only), short-lines (8 letters), one-line, ordinary-lines (French
// prose), or nul-line, control-line (U+0001) and tab-line: one line of NUL bytes, of control
// bytes, of tabs. One fresh process per figure, so that memory left by an earlier note does not
// count.

#include "failingmessenger.h"
#include "formorvane.h"
#include "frenchtext.h"
#include "memoryusage.h"
#include "monthcalendar.h"
#include "notelimits.h"
#include "notenaming.h"
#include "samples.h"
#include "textbox.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

// size bytes of the shape.
QByteArray shapedNote(const char *shape, qsizetype size)
{
    QByteArray line;
    if (std::strcmp(shape, "empty-lines") == 0)
        line = "\r\n";
    else if (std::strcmp(shape, "short-lines") == 0)
        line = "abcdefgh\r\n";
    else if (std::strcmp(shape, "one-line") == 0)
        return QByteArray(size, 'x');
    else if (std::strcmp(shape, "nul-line") == 0)
        return QByteArray(size, '\0');
    else if (std::strcmp(shape, "control-line") == 0)
        return QByteArray(size, '\x01');
    else if (std::strcmp(shape, "tab-line") == 0)
        return QByteArray(size, '\t');
    else if (std::strcmp(shape, "ordinary-lines") == 0)
        return frenchText(size);
    else
        return {};
    return line.repeated(size / line.size());
}

// The longest start of note that the diary takes.
QByteArray largestFitting(QByteArray note)
{
    qsizetype fits = 0;
    qsizetype refused = note.size() + 1;
    while (refused - fits > 1) {
        const qsizetype middle = fits + (refused - fits) / 2;
        (NoteShape::of(QByteArrayView(note).first(middle)).fits() ? fits : refused) = middle;
    }
    note.truncate(fits);
    return note;
}

int cost(const char *shape, qsizetype size)
{
    const QByteArray note = shapedNote(shape, size);
    if (note.isEmpty() && size > 0)
        return 2;
    const QString text = QString::fromUtf8(note);
    QWidget window;
    auto *box = new TextBox(&window);
    box->setGeometry(4, 172, 359, 119);
    window.resize(367, 334);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QCoreApplication::processEvents();
    const MemoryUsage before = memoryUsageOf();
    QElapsedTimer timer;
    timer.start();
    box->putText(text);
    box->repaint();
    const double elapsed = Milliseconds(timer);
    const MemoryUsage after = memoryUsageOf();
    std::printf("%s\t%lld bytes\t%lld lines\t%.1f ms\t%.1f MB\n", shape, qlonglong(note.size()),
                qlonglong(note.count('\n') + 1), elapsed, after.rss - before.rss);
    return 0;
}

int largest(const char *work, const char *shape)
{
    const QByteArray note = largestFitting(shapedNote(shape, MaximumNoteSize));
    if (note.isEmpty())
        return 2;
    const QTemporaryDir notes(QFile::decodeName(work) + QStringLiteral("/shapes-XXXXXX"));
    const QDate today = QDate::currentDate();
    const QDate noteDay(today.year(), today.month(), today.day() == 3 ? 4 : 3);
    QFile file(NotePathFor(noteDay, notes.path()).notePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(note) != note.size())
        return 1;
    file.close();

    FailingMessenger messenger;
    FormOrvane form(fixedFolder(notes.path()), messenger);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    auto *calendar = form.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
    auto *box = form.findChild<TextBox *>(QStringLiteral("Text1"));
    QCoreApplication::processEvents();
    const MemoryUsage before = memoryUsageOf();
    QElapsedTimer timer;
    timer.start();
    calendar->setSelectedDate(noteDay);
    box->repaint();
    const double elapsed = Milliseconds(timer);
    const MemoryUsage after = memoryUsageOf();
    if (box->document()->isEmpty())
        return 1;
    const QByteArray row = QByteArray("largest-") + shape;
    printFigure((row + "-ms").constData(), "orvane", elapsed);
    printFigure((row + "-rss").constData(), "orvane", after.rss - before.rss);
    printFigure((row + "-bytes").constData(), "orvane", double(note.size()));
    printFigure((row + "-lines").constData(), "orvane", double(note.count('\n') + 1));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "cost") == 0)
        return cost(argv[2], QByteArray(argv[3]).toLongLong());
    if (argc == 4 && std::strcmp(argv[1], "largest") == 0)
        return largest(argv[2], argv[3]);
    std::fprintf(stderr, "usage: bench_shapes cost SHAPE BYTES | largest WORK_DIRECTORY SHAPE\n");
    return 2;
}
