#include "calendarpage.h"
#include "contrast.h"
#include "darkpalette.h"
#include "desktoppalettes.h"
#include "diary.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "qt6ctpalette.h"
#include "useractions.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using CalendarPage::Cell;
using CalendarPage::otherDayThisMonth;

namespace {

const QDate Today = QDate::currentDate();

// The dark scheme that qt6ct gives, and its grey one, whose days lie on a mid grey.
const QString Qt6ctDarker = QStringLiteral("/usr/share/qt6ct/colors/darker.conf");
const QString Qt6ctDusk = QStringLiteral("/usr/share/qt6ct/colors/dusk.conf");

// Two inks an eye tells apart at once in small text: CIE76's distance, twenty times the least
// difference seen side by side.
constexpr double Distinct = 20;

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

// The selected day within the focus frame that may run round it.
Reading selectedDay(const QCalendarWidget &calendar, const QImage &image)
{
    const QModelIndex cell = CalendarPage::cellOf(calendar, calendar.selectedDate());
    constexpr int Frame = 3;
    return readCell(image,
                    CalendarPage::cellRect(calendar, cell).adjusted(Frame, Frame, -Frame, -Frame));
}

// The less readable of the month and the year in the bar above the days.
Reading monthHeader(const QCalendarWidget &calendar, const QImage &image)
{
    Reading worst;
    worst.ratio = 22;
    for (const char *name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        const auto *button = calendar.findChild<QToolButton *>(name);
        const Reading reading =
            readCell(image, QRect(button->mapTo(&calendar, QPoint(0, 0)), button->size()));
        if (reading.ratio < worst.ratio)
            worst = reading;
    }
    return worst;
}

QString described(const Reading &reading)
{
    return QStringLiteral("%1 (%2 on %3)")
        .arg(reading.ratio, 0, 'f', 2)
        .arg(reading.text.name(), reading.background.name());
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

// Each palette from the start, and set while the diary runs, after a light or a dark one.
void TestCalendarLook::palettes()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QPalette>("shownWith");
    const QList<QPair<const char *, QPalette>> all = {
        {"Fusion's own palette", m_lightPalette},
        {"dark palette", DarkFusionPalette()},
        {"Breeze light", breezeLightPalette()},
        {"Breeze dark", breezeDarkPalette()},
        {"Adwaita dark", adwaitaDarkPalette()},
        {"qt6ct darker", m_qt6ctDarker},
        {"qt6ct dusk", m_qt6ctDusk},
    };
    for (const auto &[name, palette] : all) {
        QTest::addRow("%s", name) << palette << palette;
        QTest::addRow("%s set while shown", name) << palette << m_lightPalette;
    }
    QTest::newRow("light palette again while shown") << m_lightPalette << DarkFusionPalette();
    QTest::newRow("light palette again after qt6ct darker") << m_lightPalette << m_qt6ctDarker;
    QTest::newRow("dark palette after qt6ct dusk") << DarkFusionPalette() << m_qt6ctDusk;
}

void TestCalendarLook::readableInEveryPalette_data()
{
    palettes();
}

// Measured on the drawn calendar: the weekend's days and names, today's mark, the selected
// day and the month and year above the days read at least 4.5 : 1 against their cell or bar,
// the greyed days of the neighbouring months 3 : 1. The weekend, today and the greyed days
// each look plainly unlike an ordinary day, and today's mark is not the selection.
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
    const Reading selected = selectedDay(*calendar, image);
    const Reading header = monthHeader(*calendar, image);
    const double weekendApart = colourDifference(days.text, plain.text);
    const double todayApart = colourDifference(today.text, plain.text);
    const double greyedApart = colourDifference(greyed.text, plain.text);
    qInfo("weekend days %s, weekend names %s, today %s, other months %s, selected day %s, "
          "month header %s, ordinary day %s; apart from an ordinary day: weekend %.0f, today "
          "%.0f, other months %.0f",
          qPrintable(described(days)), qPrintable(described(names)), qPrintable(described(today)),
          qPrintable(described(greyed)), qPrintable(described(selected)),
          qPrintable(described(header)), qPrintable(described(plain)), weekendApart, todayApart,
          greyedApart);

    QVERIFY2(days.ratio >= 4.5, qPrintable(QString::number(days.ratio)));
    QVERIFY2(names.ratio >= 4.5, qPrintable(QString::number(names.ratio)));
    QVERIFY2(today.ratio >= 4.5, qPrintable(QString::number(today.ratio)));
    // Greyed, the days of the neighbouring months still show their bold.
    QVERIFY2(greyed.ratio >= 3, qPrintable(QString::number(greyed.ratio)));
    QVERIFY2(selected.ratio >= 4.5, qPrintable(QString::number(selected.ratio)));
    QVERIFY2(header.ratio >= 4.5, qPrintable(QString::number(header.ratio)));
    // The selection and the bar keep the theme's highlight, as the style draws it.
    QVERIFY(colourDifference(selected.background, palette.color(QPalette::Highlight)) < 10);
    QVERIFY(colourDifference(header.background, palette.color(QPalette::Highlight)) < 10);
    QCOMPARE(today.background, plain.background);
    QVERIFY(today.background != palette.color(QPalette::Highlight));
    QVERIFY2(weekendApart >= Distinct, qPrintable(QString::number(weekendApart)));
    QVERIFY2(todayApart >= Distinct, qPrintable(QString::number(todayApart)));
    QVERIFY2(greyedApart >= Distinct, qPrintable(QString::number(greyedApart)));
    QCOMPARE(diary.messenger.warnings, QStringList());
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
    qInfo("focus frame %s and %s: %.2f against the selection, %.2f against the days around",
          qPrintable(outerColour.name()), qPrintable(innerColour.name()), againstSelection,
          againstDays);
    QVERIFY2(againstSelection >= 3, qPrintable(QString::number(againstSelection)));
    QVERIFY2(againstDays >= 3, qPrintable(QString::number(againstDays)));
    QCOMPARE(diary.messenger.warnings, QStringList());
}

QTEST_MAIN(TestCalendarLook)
#include "tst_calendarlook.moc"
