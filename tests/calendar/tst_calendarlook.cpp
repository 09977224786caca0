#include "calendarpage.h"
#include "darkpalette.h"
#include "diary.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "useractions.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cmath>

using CalendarPage::Cell;
using CalendarPage::otherDayThisMonth;

namespace {

const QDate Today = QDate::currentDate();

// WCAG 2's relative luminance and contrast ratio.
double luminance(QColor colour)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a cell shows: its background, its commonest colour, and its text, the pixel that stands
// out most from it.
struct Reading
{
    QColor background;
    QColor text;
    double ratio = 1;
};

Reading readCell(const QImage &image, const QRect &cell)
{
    QHash<QRgb, int> counts;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    Reading reading;
    reading.background = QColor::fromRgb(
        std::max_element(counts.cbegin(), counts.cend(), [](int a, int b) { return a < b; }).key());
    for (auto colour = counts.cbegin(); colour != counts.cend(); ++colour) {
        const double ratio = contrast(QColor::fromRgb(colour.key()), reading.background);
        if (ratio > reading.ratio) {
            reading.ratio = ratio;
            reading.text = QColor::fromRgb(colour.key());
        }
    }
    return reading;
}

// Sets the application's palette as a desktop does: the widgets hear of it through the event
// loop.
void switchPalette(const QPalette &palette, const QWidget *widget)
{
    QApplication::setPalette(palette);
    QCoreApplication::processEvents();
    QCOMPARE(widget->palette().color(QPalette::Base), palette.color(QPalette::Base));
}

// The least readable of these cells.
Reading worstOf(const QCalendarWidget &calendar, const QImage &image,
                const QList<QModelIndex> &cells)
{
    Reading worst;
    worst.ratio = 22;
    for (const QModelIndex &index : cells) {
        const Reading reading = readCell(image, CalendarPage::cellRect(calendar, index));
        if (reading.ratio < worst.ratio)
            worst = reading;
    }
    return worst;
}

bool isWeekend(QDate day)
{
    return day.dayOfWeek() == Qt::Saturday || day.dayOfWeek() == Qt::Sunday;
}

// The weekend days of the shown month, but today and the selected day.
QList<QModelIndex> weekendDays(const QCalendarWidget &calendar)
{
    QList<QModelIndex> cells;
    for (const Cell &cell : CalendarPage::shownCells(calendar)) {
        if (cell.day.month() == calendar.monthShown() && isWeekend(cell.day) && cell.day != Today &&
            cell.day != calendar.selectedDate())
            cells.append(cell.index);
    }
    return cells;
}

// The names of the weekend days, above the days.
QList<QModelIndex> weekendNames(const QCalendarWidget &calendar)
{
    const QList<Cell> cells = CalendarPage::shownCells(calendar);
    QList<QModelIndex> names;
    for (qsizetype i = 0; i < 7; ++i) {
        if (isWeekend(cells.at(i).day))
            names.append(cells.at(i).index.siblingAtRow(0));
    }
    return names;
}

// The days of the neighbouring months on the page.
QList<QModelIndex> neighbouringDays(const QCalendarWidget &calendar)
{
    QList<QModelIndex> cells;
    for (const Cell &cell : CalendarPage::shownCells(calendar)) {
        if (cell.day.month() != calendar.monthShown())
            cells.append(cell.index);
    }
    return cells;
}

// An ordinary day of today's month: no weekend, not today, not selected.
QModelIndex ordinaryDay(const QCalendarWidget &calendar)
{
    for (const Cell &cell : CalendarPage::shownCells(calendar)) {
        if (cell.day.month() == calendar.monthShown() && !isWeekend(cell.day) &&
            cell.day != Today && cell.day != calendar.selectedDate())
            return cell.index;
    }
    return {};
}

QImage drawn(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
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
    void focusIsFramed_data();
    void focusIsFramed();

private:
    void palettes();

    QPalette m_lightPalette;
};

void TestCalendarLook::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    m_lightPalette = QApplication::style()->standardPalette();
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

void TestCalendarLook::palettes()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QPalette>("shownWith");
    QTest::newRow("Fusion's own palette") << m_lightPalette << m_lightPalette;
    QTest::newRow("dark palette") << DarkFusionPalette() << DarkFusionPalette();
    QTest::newRow("dark palette set while shown") << DarkFusionPalette() << m_lightPalette;
    QTest::newRow("light palette again while shown") << m_lightPalette << DarkFusionPalette();
}

void TestCalendarLook::readableInEveryPalette_data()
{
    palettes();
}

// Measured on the drawn calendar: the weekend's days and names and today's mark read at least
// 4.5 : 1 against their cell, the greyed days of the neighbouring months 3 : 1, and today's mark
// is neither the selection nor plain text.
void TestCalendarLook::readableInEveryPalette()
{
    QFETCH(QPalette, palette);
    QFETCH(QPalette, shownWith);
    NoteFolder folder;
    QApplication::setPalette(shownWith);
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
    MonthCalendar *calendar = diary.calendar();
    UserActions::clickDay(calendar, otherDayThisMonth());
    switchPalette(palette, calendar);

    const QImage image = drawn(calendar);
    const Reading days = worstOf(*calendar, image, weekendDays(*calendar));
    const Reading names = worstOf(*calendar, image, weekendNames(*calendar));
    const Reading today = worstOf(*calendar, image, {CalendarPage::cellOf(*calendar, Today)});
    const Reading plain = worstOf(*calendar, image, {ordinaryDay(*calendar)});
    const Reading greyed = worstOf(*calendar, image, neighbouringDays(*calendar));
    qInfo("weekend days %.2f (%s on %s), weekend names %.2f (%s on %s), today %.2f (%s on %s), "
          "other months %.2f (%s on %s)",
          days.ratio, qPrintable(days.text.name()), qPrintable(days.background.name()), names.ratio,
          qPrintable(names.text.name()), qPrintable(names.background.name()), today.ratio,
          qPrintable(today.text.name()), qPrintable(today.background.name()), greyed.ratio,
          qPrintable(greyed.text.name()), qPrintable(greyed.background.name()));

    QVERIFY2(days.ratio >= 4.5, qPrintable(QString::number(days.ratio)));
    QVERIFY2(names.ratio >= 4.5, qPrintable(QString::number(names.ratio)));
    QVERIFY2(today.ratio >= 4.5, qPrintable(QString::number(today.ratio)));
    // Greyed, the days of the neighbouring months still show their bold.
    QVERIFY2(greyed.ratio >= 3, qPrintable(QString::number(greyed.ratio)));
    QCOMPARE(today.background, plain.background);
    QVERIFY(today.background != palette.color(QPalette::Highlight));
    QVERIFY(today.text != plain.text);
    QVERIFY(days.text != plain.text);
    QCOMPARE(diary.messenger.warnings, QStringList());
}

void TestCalendarLook::focusIsFramed_data()
{
    palettes();
}

// While the calendar holds the focus, a frame of at least 3 : 1 against the selection and
// against the days around it runs round the selected day; without the focus there is none.
void TestCalendarLook::focusIsFramed()
{
    QFETCH(QPalette, palette);
    QFETCH(QPalette, shownWith);
    NoteFolder folder;
    QApplication::setPalette(shownWith);
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    MonthCalendar *calendar = diary.calendar();
    switchPalette(palette, calendar);
    auto *grid = calendar->findChild<QTableView *>();
    const QRect cell = CalendarPage::cellRect(*calendar, grid->currentIndex());
    QCOMPARE(calendar->selectedDate(), Today);

    // Each side's middle, at both of the frame's pixels, then a pixel of the cell within.
    const QList<QPoint> frame = {
        {cell.left(), cell.center().y()},   {cell.left() + 1, cell.center().y()},
        {cell.right(), cell.center().y()},  {cell.right() - 1, cell.center().y()},
        {cell.center().x(), cell.top()},    {cell.center().x(), cell.top() + 1},
        {cell.center().x(), cell.bottom()}, {cell.center().x(), cell.bottom() - 1},
    };
    const QPoint within(cell.left() + 3, cell.top() + 3);
    const QPoint around(cell.left() - 1, cell.center().y());

    QVERIFY(!grid->hasFocus());
    const QImage unfocused = drawn(calendar);
    for (const QPoint &point : frame)
        QCOMPARE(unfocused.pixelColor(point), unfocused.pixelColor(within));

    grid->setFocus();
    QVERIFY(grid->hasFocus());
    const QImage focused = drawn(calendar);
    const QColor frameColour = focused.pixelColor(frame.first());
    for (const QPoint &point : frame)
        QCOMPARE(focused.pixelColor(point), frameColour);
    const double againstSelection = contrast(frameColour, focused.pixelColor(within));
    const double againstDays = contrast(frameColour, focused.pixelColor(around));
    qInfo("focus frame %s: %.2f against the selection, %.2f against the days around",
          qPrintable(frameColour.name()), againstSelection, againstDays);
    QVERIFY2(againstSelection >= 3, qPrintable(QString::number(againstSelection)));
    QVERIFY2(againstDays >= 3, qPrintable(QString::number(againstDays)));
    QCOMPARE(diary.messenger.warnings, QStringList());
}

QTEST_MAIN(TestCalendarLook)
#include "tst_calendarlook.moc"
