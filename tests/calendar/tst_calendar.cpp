#include "calendarpage.h"
#include "diary.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "testdays.h"
#include "useractions.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPaintEvent>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

using CalendarPage::Cell;
using CalendarPage::cellOf;
using CalendarPage::otherDayOfMonth;
using CalendarPage::shownCells;

// The shown days whose drawing font passes test.
template <typename FontTest> QSet<QDate> daysDrawn(const QCalendarWidget &calendar, FontTest test)
{
    QSet<QDate> days;
    for (const Cell &cell : shownCells(calendar)) {
        if (test(cell.index.data(Qt::FontRole).value<QFont>()))
            days.insert(cell.day);
    }
    return days;
}

QSet<QDate> boldDays(const QCalendarWidget &calendar)
{
    return daysDrawn(calendar, [](const QFont &font) { return font.bold(); });
}

QSet<QDate> underlinedDays(const QCalendarWidget &calendar)
{
    return daysDrawn(calendar, [](const QFont &font) { return font.underline(); });
}

enum class Move { NextButton, PreviousButton, PageDownKey, PageUpKey, MonthMenu, YearEdit };

// Shows the page of target the way the user does it.
void showPage(MonthCalendar &calendar, Move move, QDate target)
{
    QWidget *grid = UserActions::dayGrid(&calendar);
    switch (move) {
    case Move::NextButton:
        QTest::mouseClick(calendar.findChild<QToolButton *>("qt_calendar_nextmonth"),
                          Qt::LeftButton);
        break;
    case Move::PreviousButton:
        QTest::mouseClick(calendar.findChild<QToolButton *>("qt_calendar_prevmonth"),
                          Qt::LeftButton);
        break;
    case Move::PageDownKey:
        QTest::keyClick(grid, Qt::Key_PageDown);
        break;
    case Move::PageUpKey:
        QTest::keyClick(grid, Qt::Key_PageUp);
        break;
    case Move::MonthMenu:
        calendar.findChild<QToolButton *>("qt_calendar_monthbutton")
            ->menu()
            ->actions()
            .at(target.month() - 1)
            ->trigger();
        break;
    case Move::YearEdit: {
        QTest::mouseClick(calendar.findChild<QToolButton *>("qt_calendar_yearbutton"),
                          Qt::LeftButton);
        auto *yearEdit = calendar.findChild<QSpinBox *>("qt_calendar_yearedit");
        yearEdit->selectAll();
        UserActions::typeText(yearEdit, QString::number(target.year()));
        QTest::keyClick(yearEdit, Qt::Key_Return);
        break;
    }
    }
}

// Everything a widget paints while it is watched.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }

    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void marksTheNoteDaysOfThePage_data();
    void marksTheNoteDaysOfThePage();
    void startUpMarksNotesAndToday_data();
    void startUpMarksNotesAndToday();
    void marksFollowSaveAndErase();
    void marksFollowPageChange_data();
    void marksFollowPageChange();
    void loadingADayRefreshesTheMarks_data();
    void loadingADayRefreshesTheMarks();
    void loadingADayDrawsWhatChanged_data();
    void loadingADayDrawsWhatChanged();
};

void TestCalendar::init()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestCalendar::marksTheNoteDaysOfThePage_data()
{
    QTest::addColumn<Qt::DayOfWeek>("firstDay");
    QTest::addColumn<QDate>("page");
    QTest::addColumn<QList<QDate>>("shownNotes");
    QTest::addColumn<QList<QDate>>("hiddenNotes");
    QTest::addColumn<QDate>("folderDay");

    // June 2026 begins on a Monday, March 2026 on a Sunday.
    QTest::newRow("week from Monday, month from its first day")
        << Qt::Monday << QDate(2026, 6, 1)
        << QList{QDate(2026, 5, 25), QDate(2026, 6, 1), QDate(2026, 6, 30), QDate(2026, 7, 5)}
        << QList{QDate(2026, 5, 24), QDate(2026, 7, 6)} << QDate(2026, 6, 2);
    QTest::newRow("week from Monday, month from Sunday")
        << Qt::Monday << QDate(2026, 3, 1)
        << QList{QDate(2026, 2, 23), QDate(2026, 3, 1), QDate(2026, 3, 17), QDate(2026, 4, 5)}
        << QList{QDate(2026, 2, 22), QDate(2026, 4, 6)} << QDate(2026, 3, 31);
    QTest::newRow("week from Sunday, month from its first day")
        << Qt::Sunday << QDate(2026, 3, 1)
        << QList{QDate(2026, 2, 22), QDate(2026, 3, 1), QDate(2026, 4, 4)}
        << QList{QDate(2026, 2, 21), QDate(2026, 4, 5)} << QDate(2026, 2, 28);
    QTest::newRow("week from Sunday, month from Monday")
        << Qt::Sunday << QDate(2026, 6, 1)
        << QList{QDate(2026, 5, 31), QDate(2026, 6, 6), QDate(2026, 7, 11)}
        << QList{QDate(2026, 5, 30), QDate(2026, 7, 12)} << QDate(2026, 7, 1);
}

void TestCalendar::marksTheNoteDaysOfThePage()
{
    QFETCH(Qt::DayOfWeek, firstDay);
    QFETCH(QDate, page);
    QFETCH(QList<QDate>, shownNotes);
    QFETCH(QList<QDate>, hiddenNotes);
    QFETCH(QDate, folderDay);

    NoteFolder dir;
    QVERIFY(dir.isValid());
    for (QDate day : shownNotes + hiddenNotes)
        QVERIFY(dir.write(day, "Anniversaire\r\n"));
    // A folder that bears a note's name is no note.
    QVERIFY(QDir().mkpath(dir.notePath(folderDay)));

    Diary diary(dir);
    MonthCalendar *calendar = diary.calendar();
    calendar->setFirstDayOfWeek(firstDay);
    calendar->setCurrentPage(page.year(), page.month());

    const QList<Cell> cells = shownCells(*calendar);
    QCOMPARE(cells.size(), 42);
    for (qsizetype i = 1; i < cells.size(); ++i)
        QCOMPARE(cells.at(i).day, cells.at(i - 1).day.addDays(1));
    QCOMPARE(calendar->shownDays().first(), cells.first().day);
    QCOMPARE(calendar->shownDays().last(), cells.last().day);
    for (QDate day : hiddenNotes)
        QVERIFY(!cellOf(*calendar, day).isValid());

    QCOMPARE(boldDays(*calendar), QSet<QDate>(shownNotes.begin(), shownNotes.end()));
    QCOMPARE(diary.messenger.warnings, QStringList());
}

void TestCalendar::startUpMarksNotesAndToday_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("today");
    for (const TestDays::Day &day : TestDays::awkward())
        QTest::newRow(day.name) << day.now << day.today;
}

void TestCalendar::startUpMarksNotesAndToday()
{
    QFETCH(QDateTime, now);
    QFETCH(QDate, today);
    // The day before and the day after today are always on today's page.
    NoteFolder dir;
    QVERIFY(dir.isValid());
    QVERIFY(dir.write(today.addDays(-1), "Anniversaire\r\n"));
    QVERIFY(dir.write(today.addDays(1), "Anniversaire\r\n"));

    Diary diary(dir, Clock(now));
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
    MonthCalendar *calendar = diary.calendar();

    QCOMPARE(boldDays(*calendar), (QSet{today.addDays(-1), today.addDays(1)}));
    QCOMPARE(underlinedDays(*calendar), QSet{today});
    const QColor todayColour = cellOf(*calendar, today).data(Qt::ForegroundRole).value<QColor>();
    for (const Cell &cell : shownCells(*calendar)) {
        if (cell.day != today)
            QVERIFY(cell.index.data(Qt::ForegroundRole).value<QColor>() != todayColour);
    }

    // The mark stays on today, not on the selection.
    QCOMPARE(calendar->value(), today);
    UserActions::clickDay(calendar, otherDayOfMonth(today));
    QCOMPARE(calendar->value(), otherDayOfMonth(today));
    QCOMPARE(underlinedDays(*calendar), QSet{today});
    QCOMPARE(diary.messenger.warnings, QStringList());
}

void TestCalendar::marksFollowSaveAndErase()
{
    const QDate today = TestDays::usualDay();
    NoteFolder dir;
    QVERIFY(dir.isValid());
    Diary diary(dir);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
    MonthCalendar *calendar = diary.calendar();
    QCOMPARE(boldDays(*calendar), QSet<QDate>());

    diary.type(QStringLiteral("Rendez-vous"));
    diary.click("BtValider");
    QVERIFY(dir.read(today));
    QCOMPARE(boldDays(*calendar), QSet{today});
    QCOMPARE(underlinedDays(*calendar), QSet{today});

    diary.click("BtEffacer");
    QVERIFY(!dir.read(today));
    QCOMPARE(boldDays(*calendar), QSet<QDate>());

    // An erase of a note already taken away by hand clears its mark too.
    const QDate other = otherDayOfMonth(today);
    UserActions::clickDay(calendar, other);
    diary.type(QStringLiteral("Courses"));
    diary.click("BtValider");
    QCOMPARE(boldDays(*calendar), QSet{other});
    QVERIFY(QFile::remove(dir.notePath(other)));
    diary.click("BtEffacer");
    QCOMPARE(boldDays(*calendar), QSet<QDate>());
    QCOMPARE(diary.messenger.warnings, QStringList());
}

void TestCalendar::marksFollowPageChange_data()
{
    QTest::addColumn<Move>("forth");
    QTest::addColumn<Move>("back");
    QTest::addColumn<QDate>("target");

    QTest::newRow("next month button")
        << Move::NextButton << Move::PreviousButton << QDate(2026, 7, 1);
    QTest::newRow("previous month button")
        << Move::PreviousButton << Move::NextButton << QDate(2026, 5, 1);
    QTest::newRow("page keys") << Move::PageDownKey << Move::PageUpKey << QDate(2026, 7, 1);
    QTest::newRow("month menu") << Move::MonthMenu << Move::MonthMenu << QDate(2026, 9, 1);
    QTest::newRow("year edit") << Move::YearEdit << Move::YearEdit << QDate(2027, 6, 1);
}

void TestCalendar::marksFollowPageChange()
{
    QFETCH(Move, forth);
    QFETCH(Move, back);
    QFETCH(QDate, target);

    const QDate start(2026, 6, 15);
    NoteFolder dir;
    QVERIFY(dir.isValid());
    Diary diary(dir);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
    MonthCalendar *calendar = diary.calendar();
    calendar->setValue(start);
    UserActions::dayGrid(calendar)->setFocus();

    // Notes made by hand while the diary runs.
    const QDate startNote(2026, 6, 10);
    const QDate targetNote = target.addDays(19);
    QVERIFY(dir.write(startNote, "Anniversaire\r\n"));
    QVERIFY(dir.write(targetNote, "Anniversaire\r\n"));

    showPage(*calendar, forth, target);
    QCOMPARE(calendar->monthShown(), target.month());
    QCOMPARE(calendar->yearShown(), target.year());
    QCOMPARE(boldDays(*calendar), QSet{targetNote});

    showPage(*calendar, back, start);
    QCOMPARE(calendar->monthShown(), start.month());
    QCOMPARE(calendar->yearShown(), start.year());
    QCOMPARE(boldDays(*calendar), QSet{startNote});
    QCOMPARE(diary.messenger.warnings, QStringList());
}

enum class Load { OtherDay, SameDay, ArrowKey, Cancel };

void TestCalendar::loadingADayRefreshesTheMarks_data()
{
    QTest::addColumn<Load>("load");
    QTest::newRow("another day picked") << Load::OtherDay;
    QTest::newRow("the selected day picked again") << Load::SameDay;
    QTest::newRow("a day picked with the keys") << Load::ArrowKey;
    QTest::newRow("Annuler") << Load::Cancel;
}

// Notes written or taken away by another program while the diary runs show on the whole page,
// neighbouring months included, as soon as a day is loaded.
void TestCalendar::loadingADayRefreshesTheMarks()
{
    QFETCH(Load, load);
    const QDate today = TestDays::usualDay();
    NoteFolder dir;
    QVERIFY(dir.isValid());
    const QDate gone = otherDayOfMonth(today);
    QVERIFY(dir.write(gone, "Courses\r\n"));
    Diary diary(dir);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
    MonthCalendar *calendar = diary.calendar();
    QCOMPARE(boldDays(*calendar), QSet{gone});

    const QDate before = calendar->shownDays().first();
    const QDate after = calendar->shownDays().last();
    QVERIFY(dir.write(today, "Anniversaire\r\n"));
    QVERIFY(dir.write(before, "Anniversaire\r\n"));
    QVERIFY(dir.write(after, "Anniversaire\r\n"));
    QVERIFY(QFile::remove(dir.notePath(gone)));
    QCOMPARE(boldDays(*calendar), QSet{gone});

    switch (load) {
    case Load::OtherDay:
        UserActions::clickDay(calendar, gone);
        break;
    case Load::SameDay:
        UserActions::clickDay(calendar, today);
        break;
    case Load::ArrowKey:
        QTest::keyClick(UserActions::dayGrid(calendar),
                        today.day() == 1 ? Qt::Key_Right : Qt::Key_Left);
        break;
    case Load::Cancel:
        diary.type(QStringLiteral("x"));
        diary.click("BtAnnuler");
        break;
    }
    QCOMPARE(boldDays(*calendar), (QSet{today, before, after}));
    QCOMPARE(diary.messenger.warnings, QStringList());
}

void TestCalendar::loadingADayDrawsWhatChanged_data()
{
    QTest::addColumn<bool>("noteWritten");
    QTest::newRow("marks unchanged") << false;
    QTest::newRow("a note written by another program") << true;
}

// A day loaded draws again the days it changes, the marks only when they changed, and the
// screen shows what the calendar drawn afresh shows.
void TestCalendar::loadingADayDrawsWhatChanged()
{
    QFETCH(bool, noteWritten);
    // All in the month of the usual day, none of them today.
    const QDate from(2027, 6, 8);
    const QDate to(2027, 6, 9);
    const QDate marked(2027, 6, 24);
    const QDate written(2027, 6, 25);
    NoteFolder dir;
    QVERIFY(dir.isValid());
    QVERIFY(dir.write(marked, "Anniversaire\r\n"));
    Diary diary(dir);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
    MonthCalendar *calendar = diary.calendar();
    UserActions::clickDay(calendar, from);
    QCoreApplication::processEvents();
    if (noteWritten)
        QVERIFY(dir.write(written, "Courses\r\n"));

    const QAbstractItemView *grid = calendar->dayGrid();
    const PaintWatch watch(grid->viewport());
    UserActions::clickDay(calendar, to);
    QCoreApplication::processEvents();
    QCOMPARE(calendar->value(), to);
    const auto drawnAgain = [&](QDate day) {
        return watch.painted.intersects(grid->visualRect(cellOf(*calendar, day)));
    };
    QVERIFY(drawnAgain(from));
    QVERIFY(drawnAgain(to));
    QCOMPARE(drawnAgain(marked), noteWritten);
    QCOMPARE(drawnAgain(written), noteWritten);
    QCOMPARE(boldDays(*calendar), (noteWritten ? QSet{marked, written} : QSet{marked}));

    // The calendar's part inside the window: its top row lies above it.
    const QRect shown = diary.window.rect() & calendar->geometry();
    const QImage onScreen =
        diary.window.screen()
            ->grabWindow(diary.window.winId(), shown.x(), shown.y(), shown.width(), shown.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage afresh = calendar->grab(shown.translated(-calendar->pos()))
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onScreen, afresh);
    QCOMPARE(diary.messenger.warnings, QStringList());
}

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
