#include "calendarpage.h"
#include "darkpalette.h"
#include "desktoppalettes.h"
#include "diary.h"
#include "drawncalendar.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "qt6ctpalette.h"
#include "testdays.h"
#include "useractions.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QStyle>
#include <QTableView>
#include <QTest>

using CalendarPage::otherDayOfMonth;
using DrawnCalendar::contrast;
using DrawnCalendar::drawn;

namespace {

// The dark scheme that qt6ct gives, and its grey one, whose days lie on a mid grey.
const QString Qt6ctDarker = QStringLiteral("/usr/share/qt6ct/colors/darker.conf");
const QString Qt6ctDusk = QStringLiteral("/usr/share/qt6ct/colors/dusk.conf");

// Sets the application's palette as a desktop does: the widgets hear of it through the event
// loop.
void switchPalette(const QPalette &palette, const QWidget *widget)
{
    QApplication::setPalette(palette);
    QCoreApplication::processEvents();
    QCOMPARE(widget->palette().color(QPalette::Base), palette.color(QPalette::Base));
}

} // namespace

class TestCalendarLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readableInEveryPalette_data();
    void readableInEveryPalette();
    void everyDayNumberReads_data();
    void everyDayNumberReads();
    void focusIsFramed_data();
    void focusIsFramed();

private:
    QList<QPair<const char *, QPalette>> namedPalettes() const;
    void palettes();
    void ownPalettes();
    void framedOn(const QPalette &palette, const QPalette &shownWith, const TestDays::Day &day);

    QPalette m_lightPalette;
    QPalette m_qt6ctDarker;
    QPalette m_qt6ctDusk;
};

void TestCalendarLook::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    m_lightPalette = QApplication::style()->standardPalette();
    const std::optional<QPalette> darker = qt6ctPalette(Qt6ctDarker);
    const std::optional<QPalette> dusk = qt6ctPalette(Qt6ctDusk);
    QVERIFY2(darker && dusk, "qt6ct's colour schemes are missing: install Debian's qt6ct");
    m_qt6ctDarker = *darker;
    m_qt6ctDusk = *dusk;
}

void TestCalendarLook::init()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication::setPalette(m_lightPalette);
}

void TestCalendarLook::cleanup()
{
    QApplication::setPalette(m_lightPalette);
}

QList<QPair<const char *, QPalette>> TestCalendarLook::namedPalettes() const
{
    return {
        {"Fusion's own palette", m_lightPalette},
        {"dark palette", DarkFusionPalette()},
        {"Breeze light", breezeLightPalette()},
        {"Breeze dark", breezeDarkPalette()},
        {"Adwaita dark", adwaitaDarkPalette()},
        {"qt6ct darker", m_qt6ctDarker},
        {"qt6ct dusk", m_qt6ctDusk},
    };
}

// Each palette the diary may be given.
void TestCalendarLook::ownPalettes()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QPalette>("shownWith");
    for (const auto &[name, palette] : namedPalettes())
        QTest::addRow("%s", name) << palette << palette;
}

// Each palette from the start, and set while the diary runs, after a light or a dark one.
void TestCalendarLook::palettes()
{
    ownPalettes();
    for (const auto &[name, palette] : namedPalettes())
        QTest::addRow("%s set while shown", name) << palette << m_lightPalette;
    QTest::newRow("light palette again while shown") << m_lightPalette << DarkFusionPalette();
    QTest::newRow("light palette again after qt6ct darker") << m_lightPalette << m_qt6ctDarker;
    QTest::newRow("dark palette after qt6ct dusk") << DarkFusionPalette() << m_qt6ctDusk;
}

void TestCalendarLook::readableInEveryPalette_data()
{
    palettes();
}

// Measured on the drawn calendar, whatever today is: the weekend's days and names, today's
// mark, the selected day and the month and year above the days read at least 4.5 : 1 against
// their cell or bar, the greyed days of the neighbouring months 3 : 1. The weekend, today and
// the greyed days each look plainly unlike an ordinary day, and today's mark is not the
// selection.
void TestCalendarLook::readableInEveryPalette()
{
    QFETCH(QPalette, palette);
    QFETCH(QPalette, shownWith);
    for (const TestDays::Day &day : TestDays::awkward()) {
        NoteFolder folder;
        QApplication::setPalette(shownWith);
        Diary diary(folder, Clock(day.now));
        diary.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
        MonthCalendar *calendar = diary.calendar();
        UserActions::clickDay(calendar, otherDayOfMonth(day.today));
        switchPalette(palette, calendar);
        if (QTest::currentTestFailed())
            return;

        DrawnCalendar::verifyReadable(DrawnCalendar::lookOf(*calendar, day.today), palette);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(diary.messenger.warnings, QStringList());
    }
}

void TestCalendarLook::everyDayNumberReads_data()
{
    ownPalettes();
}

// The digits of a day read as drawn whatever their shape: each number from 1 to 31 as today
// and as the selected day, and on pages whose months begin on each day of the week, so that
// each one falls on a weekend and the numbers of the neighbouring months change.
void TestCalendarLook::everyDayNumberReads()
{
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    // Months of 31 days that begin on a Friday, a Monday, a Saturday, a Thursday, a Sunday, a
    // Wednesday and a Tuesday.
    const QList<QDate> months = {{2027, 1, 1}, {2027, 3, 1},  {2027, 5, 1}, {2027, 7, 1},
                                 {2027, 8, 1}, {2027, 12, 1}, {2028, 8, 1}};
    NoteFolder folder;
    for (int number = 1; number <= 31; ++number) {
        const QDate month = months.at(number % months.size());
        const QDate today(month.year(), month.month(), number);
        Diary diary(folder, Clock(QDateTime(today, QTime(10, 0))));
        diary.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
        UserActions::clickDay(diary.calendar(), month.addDays(number % 31));
        if (QTest::currentTestFailed())
            return;

        DrawnCalendar::verifyReadable(DrawnCalendar::lookOf(*diary.calendar(), today), palette);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestCalendarLook::focusIsFramed_data()
{
    palettes();
}

// While the calendar holds the focus, a frame two pixels wide runs round the selected day, its
// inner pixel at least 3 : 1 against the selection, its outer one against the days around it;
// without the focus there is none.
void TestCalendarLook::focusIsFramed()
{
    QFETCH(QPalette, palette);
    QFETCH(QPalette, shownWith);
    for (const TestDays::Day &day : TestDays::awkward()) {
        framedOn(palette, shownWith, day);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestCalendarLook::framedOn(const QPalette &palette, const QPalette &shownWith,
                                const TestDays::Day &day)
{
    NoteFolder folder;
    QApplication::setPalette(shownWith);
    Diary diary(folder, Clock(day.now));
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    MonthCalendar *calendar = diary.calendar();
    switchPalette(palette, calendar);
    auto *grid = calendar->findChild<QTableView *>();
    const QRect cell = CalendarPage::cellRect(*calendar, grid->currentIndex());
    QCOMPARE(calendar->selectedDate(), day.today);

    // Each side's middle, at the frame's outer and inner pixels, then a pixel of the cell
    // within and one of the day beside it.
    const QList<QPoint> outer = {
        {cell.left(), cell.center().y()},
        {cell.right(), cell.center().y()},
        {cell.center().x(), cell.top()},
        {cell.center().x(), cell.bottom()},
    };
    const QList<QPoint> inner = {
        {cell.left() + 1, cell.center().y()},
        {cell.right() - 1, cell.center().y()},
        {cell.center().x(), cell.top() + 1},
        {cell.center().x(), cell.bottom() - 1},
    };
    const QPoint within(cell.left() + 3, cell.top() + 3);
    const QPoint around(cell.left() - 1, cell.center().y());

    QVERIFY(!grid->hasFocus());
    const QImage unfocused = drawn(calendar);
    for (const QPoint &point : outer + inner)
        QCOMPARE(unfocused.pixelColor(point), unfocused.pixelColor(within));

    grid->setFocus();
    QVERIFY(grid->hasFocus());
    const QImage focused = drawn(calendar);
    const QColor outerColour = focused.pixelColor(outer.first());
    const QColor innerColour = focused.pixelColor(inner.first());
    for (const QPoint &point : outer)
        QCOMPARE(focused.pixelColor(point), outerColour);
    for (const QPoint &point : inner)
        QCOMPARE(focused.pixelColor(point), innerColour);
    const double againstSelection = contrast(innerColour, focused.pixelColor(within));
    const double againstDays = contrast(outerColour, focused.pixelColor(around));
    qInfo("%s: focus frame %s and %s: %.2f against the selection, %.2f against the days around",
          day.name, qPrintable(outerColour.name()), qPrintable(innerColour.name()),
          againstSelection, againstDays);
    QVERIFY2(againstSelection >= 3, qPrintable(QString::number(againstSelection)));
    QVERIFY2(againstDays >= 3, qPrintable(QString::number(againstDays)));
    QCOMPARE(diary.messenger.warnings, QStringList());
}

QTEST_MAIN(TestCalendarLook)
#include "tst_calendarlook.moc"
