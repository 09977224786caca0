// The calendar under each Qt style that Debian ships and a desktop may give the diary: every
// week of the page shows whole above the text box, and every text reads as drawn. Run at scale
// 1 and, as on a dense screen, at scale 2.

#include "calendarpage.h"
#include "desktoppalettes.h"
#include "diary.h"
#include "drawncalendar.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "testdays.h"
#include "useractions.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>

#include <memory>

class TestCalendarStyles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wholePageReadsInEveryStyle_data();
    void wholePageReadsInEveryStyle();
};

void TestCalendarStyles::init()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestCalendarStyles::cleanup()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TestCalendarStyles::wholePageReadsInEveryStyle_data()
{
    QTest::addColumn<QString>("style");
    // The desktop's colours, or none for the style's own.
    QTest::addColumn<std::optional<QPalette>>("colours");
    QTest::newRow("Fusion") << QStringLiteral("Fusion") << std::optional<QPalette>();
    QTest::newRow("Windows") << QStringLiteral("Windows") << std::optional<QPalette>();
    for (const char *adwaita : {"Adwaita", "Adwaita-Dark", "HighContrast", "HighContrastInverse"})
        QTest::newRow(adwaita) << QString::fromLatin1(adwaita) << std::optional<QPalette>();
    QTest::newRow("Breeze") << QStringLiteral("Breeze") << std::optional(breezeLightPalette());
    QTest::newRow("Breeze, dark colours")
        << QStringLiteral("Breeze") << std::optional(breezeDarkPalette());
}

// Each day of the six weeks lies whole inside the day grid and above the text box; the days,
// their names, today, the selection and the month bar read as the drawn calendar promises.
void TestCalendarStyles::wholePageReadsInEveryStyle()
{
    QFETCH(QString, style);
    QFETCH(std::optional<QPalette>, colours);
    // Debian ships Breeze for Qt 6 from Debian 13 on, with Qt 6.8; every other style with
    // the test tools.
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive)) {
        if (style == u"Breeze" && QLibraryInfo::version() < QVersionNumber(6, 8))
            QSKIP("no Breeze for Qt 6 on this release");
        QFAIL(qPrintable(style + QStringLiteral(" is not installed")));
    }
    QApplication::setStyle(style);
    QApplication::setPalette(colours.value_or(QApplication::style()->standardPalette()));

    for (const TestDays::Day &day : TestDays::awkward()) {
        NoteFolder folder;
        Diary diary(folder, Clock(day.now));
        diary.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
        MonthCalendar *calendar = diary.calendar();
        UserActions::clickDay(calendar, CalendarPage::otherDayOfMonth(day.today));
        if (QTest::currentTestFailed())
            return;

        const auto *grid = calendar->findChild<QTableView *>();
        const QRect shown = grid->viewport()->rect();
        const int boxTop = diary.box()->mapTo(&diary.window, QPoint(0, 0)).y();
        for (const CalendarPage::Cell &cell : CalendarPage::shownCells(*calendar)) {
            const QRect inGrid = grid->visualRect(cell.index);
            const int bottom = grid->viewport()->mapTo(&diary.window, inGrid.bottomLeft()).y();
            QVERIFY2(shown.contains(inGrid) && bottom < boxTop,
                     qPrintable(QStringLiteral("%1 in %2, %3 hidden: the box starts at %4")
                                    .arg(cell.day.toString(Qt::ISODate), style)
                                    .arg(bottom)
                                    .arg(boxTop)));
        }
        DrawnCalendar::verifyReadable(DrawnCalendar::lookOf(*calendar, day.today),
                                      QApplication::palette());
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TestCalendarStyles)
#include "tst_calendarstyles.moc"
