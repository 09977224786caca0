// Growth of this process's set sizes once a large note is shown, painted and settled:
//   bench_memory orvane NOTE_DIRECTORY yyyy-MM-dd   the diary picks that day
//   bench_memory floor NOTE_FILE                    a bare QPlainTextEdit is given the same text
// and the resident set of the diary with a small note before a large note and after it:
//   bench_memory back NOTE_DIRECTORY SMALL_DAY LARGE_DAY   both yyyy-MM-dd

#include "failingmessenger.h"
#include "formorvane.h"
#include "memoryusage.h"
#include "monthcalendar.h"
#include "samples.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Shows window, then measures how much load() makes the process grow.
int measureGrowth(QWidget &window, QWidget *box, const char *side,
                  const std::function<void()> &load)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QCoreApplication::processEvents();
    const MemoryUsage before = memoryUsageOf();
    load();
    box->repaint();
    QCoreApplication::processEvents();
    const MemoryUsage after = memoryUsageOf();
    printFigure("memory20-rss", side, after.rss - before.rss);
    printFigure("memory20-pss", side, after.pss - before.pss);
    return 0;
}

// Picks day and lets the window paint and settle.
void show(MonthCalendar *calendar, QWidget *box, QDate day)
{
    calendar->setSelectedDate(day);
    box->repaint();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QByteArray side = argc > 2 ? argv[1] : "";
    if (side == "orvane" && argc == 4) {
        FailingMessenger messenger;
        FormOrvane form(fixedFolder(QFile::decodeName(argv[2])), messenger);
        auto *calendar = form.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
        const QDate day = QDate::fromString(QString::fromLatin1(argv[3]), Qt::ISODate);
        return measureGrowth(form, form.findChild<QWidget *>(QStringLiteral("Text1")), "orvane",
                             [&] { calendar->setSelectedDate(day); });
    }
    if (side == "back" && argc == 5) {
        FailingMessenger messenger;
        FormOrvane form(fixedFolder(QFile::decodeName(argv[2])), messenger);
        auto *calendar = form.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
        auto *box = form.findChild<QWidget *>(QStringLiteral("Text1"));
        const QDate small = QDate::fromString(QString::fromLatin1(argv[3]), Qt::ISODate);
        const QDate large = QDate::fromString(QString::fromLatin1(argv[4]), Qt::ISODate);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        show(calendar, box, small);
        printFigure("memory-back-rss", "floor", memoryUsageOf().rss);
        show(calendar, box, large);
        show(calendar, box, small);
        printFigure("memory-back-rss", "orvane", memoryUsageOf().rss);
        return 0;
    }
    if (side == "floor" && argc == 3) {
        QWidget window;
        auto *plain = new QPlainTextEdit(&window);
        plain->setGeometry(4, 172, 359, 119);
        plain->setLineWrapMode(QPlainTextEdit::NoWrap);
        window.resize(367, 334);
        return measureGrowth(window, plain, "floor", [&] {
            QFile file(QFile::decodeName(argv[2]));
            if (file.open(QIODevice::ReadOnly))
                plain->setPlainText(QString::fromUtf8(file.readAll()));
        });
    }
    std::fprintf(stderr,
                 "usage: bench_memory orvane NOTE_DIRECTORY yyyy-MM-dd | floor NOTE_FILE | back "
                 "NOTE_DIRECTORY yyyy-MM-dd yyyy-MM-dd\n");
    return 2;
}
