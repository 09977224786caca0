// Showing the next month with 10,000 notes in the folder, against the same with none:
//   bench_monthchange WORK_DIRECTORY

#include "failingmessenger.h"
#include "formorvane.h"
#include "monthcalendar.h"
#include "notenaming.h"
#include "samples.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int NoteCount = 10000;

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString work = QFile::decodeName(argv[1]);
    const QTemporaryDir full(work + QStringLiteral("/month-full-XXXXXX"));
    const QTemporaryDir empty(work + QStringLiteral("/month-empty-XXXXXX"));

    // Notes on every day from about fourteen years back to as far ahead, none of them today's.
    const QDate today = QDate::currentDate();
    for (int i = 0; i < NoteCount; ++i) {
        const QDate day = today.addDays(i - NoteCount / 2 + (i >= NoteCount / 2 ? 1 : 0));
        QFile note(NotePathFor(day, full.path()).notePath);
        if (!note.open(QIODevice::WriteOnly) || note.write("Une journée.\r\n") < 0)
            return 1;
    }

    FailingMessenger messenger;
    FormOrvane withNotes(fixedFolder(full.path()), messenger);
    FormOrvane withoutNotes(fixedFolder(empty.path()), messenger);
    withNotes.show();
    withoutNotes.show();
    if (!QTest::qWaitForWindowExposed(&withNotes) || !QTest::qWaitForWindowExposed(&withoutNotes))
        return 1;

    const auto nextMonth = [](FormOrvane &form) {
        auto *calendar = form.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
        return [calendar] {
            QElapsedTimer timer;
            timer.start();
            calendar->showNextMonth();
            calendar->repaint();
            return Milliseconds(timer);
        };
    };
    compareSides("month-change", 60, nextMonth(withNotes), nextMonth(withoutNotes));
    return 0;
}
