// Growth of this process's set sizes once a large note is shown, painted and settled:
//   bench_memory orvane NOTE_DIRECTORY yyyy-MM-dd   the diary picks that day
//   bench_memory floor NOTE_FILE                    a bare QPlainTextEdit is given the same text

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
                 "usage: bench_memory orvane NOTE_DIRECTORY yyyy-MM-dd | floor NOTE_FILE\n");
    return 2;
}
