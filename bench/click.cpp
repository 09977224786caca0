// A mouse click on a day of the month shown, until that day's note is in the box and the window
// is painted again, against the bare window of the same widgets whose QCalendarWidget puts the
// day's file into a QPlainTextEdit (setPlainText) as its selection changes:
//   bench_click WORK_DIRECTORY                        times both sides in turns
//   bench_click count orvane|floor empty|1KB CLICKS WORK_DIRECTORY
//                                                     CLICKS clicks of one side alone, in
//                                                     countedClicks, for callgrind to count

#include "failingmessenger.h"
#include "formorvane.h"
#include "frenchtext.h"
#include "monthcalendar.h"
#include "notenaming.h"
#include "samples.h"
#include "textbox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Each kind of day is clicked in turns with another of its kind, both in today's month, so
// that every click loads a day and no page turns.
struct Kind
{
    const char *name;
    const char *row;
    qsizetype bytes;
    int days[2];
};

constexpr Kind Kinds[] = {
    {"empty", "click-empty", 0, {10, 11}},
    {"1KB", "click-1KB", 1 << 10, {12, 13}},
};

constexpr int TimedRounds = 40;

// The floor: Qt's own widgets where the diary has its own, in the diary's fonts.
struct BareWindow
{
    QWidget window;
    QCalendarWidget *calendar = nullptr;
    QPlainTextEdit *box = nullptr;
};

void makeBare(BareWindow &bare, const FormOrvane &form, const QString &folder)
{
    bare.window.setFont(form.font());
    bare.window.resize(form.size());
    const auto *calendar = form.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
    const auto *box = form.findChild<TextBox *>(QStringLiteral("Text1"));
    bare.calendar = new QCalendarWidget(&bare.window);
    bare.calendar->setGeometry(calendar->geometry());
    bare.calendar->setFont(calendar->font());
    bare.box = new QPlainTextEdit(&bare.window);
    bare.box->setGeometry(box->geometry());
    bare.box->setFont(box->font());
    bare.box->setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bare.box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QObject::connect(bare.calendar, &QCalendarWidget::selectionChanged, bare.box,
                     [calendar = bare.calendar, box = bare.box, folder] {
                         QFile file(NotePathFor(calendar->selectedDate(), folder).notePath);
                         box->setPlainText(file.open(QIODevice::ReadOnly)
                                               ? QString::fromUtf8(file.readAll())
                                               : QString());
                     });
}

// Where day lies in the calendar's grid, read from the grid itself: its numbers from the
// first 1 to the next are the month shown.
QPoint cellCentre(const QCalendarWidget &calendar, QDate day)
{
    const auto *view = calendar.findChild<QTableView *>();
    const QAbstractItemModel *model = view->model();
    int ones = 0;
    // The last six rows and seven columns: the days, without their names or week numbers.
    for (int row = model->rowCount() - 6; row < model->rowCount(); ++row) {
        for (int column = model->columnCount() - 7; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const int number = index.data().toInt();
            ones += number == 1 ? 1 : 0;
            if (ones == 1 && number == day.day())
                return view->visualRect(index).center();
        }
    }
    std::fprintf(stderr, "bench_click: no cell for %s\n", qPrintable(day.toString()));
    std::exit(1);
}

// One side's calendar, the box that shows its note, and its two days of each kind.
struct Side
{
    QCalendarWidget *calendar;
    QPlainTextEdit *box;
    QPoint cells[std::size(Kinds)][2];
};

void click(const Side &side, std::size_t kind, int turn)
{
    QTest::mouseClick(side.calendar->findChild<QTableView *>()->viewport(), Qt::LeftButton, {},
                      side.cells[kind][turn % 2]);
    // The window is painted again where it changed.
    QCoreApplication::processEvents();
}

// What callgrind counts (--toggle-collect=*countedClicks*).
[[gnu::noinline]] void countedClicks(const Side &side, std::size_t kind, int clicks)
{
    for (int turn = 0; turn < clicks; ++turn)
        click(side, kind, turn);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool counting = argc == 6 && std::strcmp(argv[1], "count") == 0;
    if (argc != 2 && !counting) {
        std::fprintf(stderr, "usage: bench_click WORK_DIRECTORY | count orvane|floor empty|1KB "
                             "CLICKS WORK_DIRECTORY\n");
        return 2;
    }
    const QTemporaryDir notes(QFile::decodeName(argv[argc - 1]) + QStringLiteral("/click-XXXXXX"));
    const QDate today = QDate::currentDate();
    QDate days[std::size(Kinds)][2];
    for (std::size_t kind = 0; kind < std::size(Kinds); ++kind) {
        for (int turn = 0; turn < 2; ++turn) {
            days[kind][turn] = QDate(today.year(), today.month(), Kinds[kind].days[turn]);
            if (Kinds[kind].bytes == 0)
                continue;
            QFile file(NotePathFor(days[kind][turn], notes.path()).notePath);
            const QByteArray bytes = frenchText(Kinds[kind].bytes);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return 1;
        }
    }

    FailingMessenger messenger;
    FormOrvane form(fixedFolder(notes.path()), messenger);
    BareWindow bare;
    makeBare(bare, form, notes.path());
    form.show();
    bare.window.show();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&bare.window))
        return 1;
    Side orvane{form.findChild<MonthCalendar *>(QStringLiteral("Calendar1")),
                form.findChild<TextBox *>(QStringLiteral("Text1")),
                {}};
    Side floor{bare.calendar, bare.box, {}};
    for (Side *side : {&orvane, &floor}) {
        for (std::size_t kind = 0; kind < std::size(Kinds); ++kind) {
            for (int turn = 0; turn < 2; ++turn)
                side->cells[kind][turn] = cellCentre(*side->calendar, days[kind][turn]);
        }
    }

    if (counting) {
        const Side &side = std::strcmp(argv[2], "orvane") == 0 ? orvane : floor;
        for (std::size_t kind = 0; kind < std::size(Kinds); ++kind) {
            if (std::strcmp(argv[3], Kinds[kind].name) != 0)
                continue;
            // Both days once each first, uncounted, as the timed rounds do.
            click(side, kind, 0);
            click(side, kind, 1);
            countedClicks(side, kind, std::atoi(argv[4]));
            return 0;
        }
        std::fprintf(stderr, "bench_click: no kind of day %s\n", argv[3]);
        return 2;
    }

    for (std::size_t kind = 0; kind < std::size(Kinds); ++kind) {
        int turn = 0;
        const auto timedClick = [&](const Side &side) {
            QElapsedTimer timer;
            timer.start();
            click(side, kind, turn);
            const double elapsed = Milliseconds(timer);
            if (side.box->document()->isEmpty() != (Kinds[kind].bytes == 0)) {
                std::fprintf(stderr, "bench_click: the box does not show the day's note\n");
                std::exit(1);
            }
            return elapsed;
        };
        compareSides(
            Kinds[kind].row, TimedRounds, [&] { return timedClick(orvane); },
            [&] {
                const double elapsed = timedClick(floor);
                ++turn;
                return elapsed;
            });
    }
    return 0;
}
