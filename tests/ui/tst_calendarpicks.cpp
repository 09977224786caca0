#include "diary.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "testdays.h"
#include "useractions.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

const QDate Today = TestDays::usualDay();

QString noteOf(QDate day)
{
    return QStringLiteral("note du ") + day.toString(Qt::ISODate);
}

// What the user does to the calendar; it answers the day that should then be selected.
using Action = std::function<QDate(MonthCalendar *)>;

Action key(Qt::Key key, QDate selected)
{
    return [key, selected](MonthCalendar *calendar) {
        QTest::keyClick(UserActions::dayGrid(calendar), key);
        return selected;
    };
}

Action toolButton(const char *name)
{
    return [name](MonthCalendar *calendar) {
        auto *button = calendar->findChild<QToolButton *>(QLatin1String(name));
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return button ? Today : QDate();
    };
}

} // namespace

class TestCalendarPicks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pick_data();
    void pick();
    void programWriteLoadsNothing();
};

void TestCalendarPicks::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestCalendarPicks::pick_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("loads");

    const QDate sameMonth = Today.addDays(Today.day() == 1 ? 1 : -1);
    QTest::newRow("click another day") << Action([sameMonth](MonthCalendar *calendar) {
        UserActions::clickDay(calendar, sameMonth);
        return sameMonth;
    }) << 1;
    QTest::newRow("click the selected day") << Action([](MonthCalendar *calendar) {
        UserActions::clickDay(calendar, Today);
        return Today;
    }) << 1;
    QTest::newRow("Right") << key(Qt::Key_Right, Today.addDays(1)) << 1;
    QTest::newRow("Left") << key(Qt::Key_Left, Today.addDays(-1)) << 1;
    QTest::newRow("Down") << key(Qt::Key_Down, Today.addDays(7)) << 1;
    QTest::newRow("Up") << key(Qt::Key_Up, Today.addDays(-7)) << 1;
    QTest::newRow("PageDown") << key(Qt::Key_PageDown, Today.addMonths(1)) << 1;
    QTest::newRow("PageUp") << key(Qt::Key_PageUp, Today.addMonths(-1)) << 1;
    QTest::newRow("next month button") << toolButton("qt_calendar_nextmonth") << 0;
    QTest::newRow("previous month button") << toolButton("qt_calendar_prevmonth") << 0;
    QTest::newRow("month menu") << Action([](MonthCalendar *calendar) {
        auto *month = calendar->findChild<QToolButton *>("qt_calendar_monthbutton");
        if (!month || !month->menu())
            return QDate();
        for (QAction *choice : month->menu()->actions()) {
            if (choice->isEnabled() && choice->data().toInt() != Today.month()) {
                choice->trigger();
                return Today;
            }
        }
        return QDate();
    }) << 0;
    QTest::newRow("year field") << Action([](MonthCalendar *calendar) {
        auto *year = calendar->findChild<QToolButton *>("qt_calendar_yearbutton");
        auto *edit = calendar->findChild<QSpinBox *>("qt_calendar_yearedit");
        if (!year || !edit)
            return QDate();
        QTest::mouseClick(year, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Up);
        QTest::keyClick(edit, Qt::Key_Return);
        return Today;
    }) << 0;
}

// Each pick of a day loads it once, and the box then shows the calendar's selected day; showing
// another month loads nothing and keeps the typing.
void TestCalendarPicks::pick()
{
    QFETCH(Action, action);
    QFETCH(int, loads);
    NoteFolder folder;
    for (QDate day = Today.addMonths(-2); day <= Today.addMonths(2); day = day.addDays(1))
        QVERIFY(folder.write(day, noteOf(day).toUtf8()));
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
    MonthCalendar *calendar = diary.calendar();
    QCOMPARE(diary.box()->toPlainText(), noteOf(Today));
    diary.type(QStringLiteral(" frappe"));

    QSignalSpy picks(calendar, &MonthCalendar::dayPicked);
    const QDate selected = action(calendar);
    QVERIFY(selected.isValid());
    QCOMPARE(picks.count(), loads);
    QCOMPARE(calendar->selectedDate(), selected);
    QCOMPARE(diary.box()->toPlainText(),
             noteOf(selected) + (loads ? QString() : QStringLiteral(" frappe")));
    QCOMPARE(diary.button("BtValider")->isEnabled(), loads == 0);
}

// The program's own write of the date neither loads the day nor counts as a pick.
void TestCalendarPicks::programWriteLoadsNothing()
{
    NoteFolder folder;
    QVERIFY(folder.write(Today, "aujourd'hui"));
    Diary diary(folder);
    MonthCalendar *calendar = diary.calendar();
    QSignalSpy picks(calendar, &MonthCalendar::dayPicked);
    const QDate later = Today.addMonths(3);
    calendar->setValue(later);
    QCOMPARE(picks.count(), 0);
    QCOMPARE(calendar->selectedDate(), later);
    QCOMPARE(calendar->monthShown(), later.month());
    QCOMPARE(diary.box()->toPlainText(), QStringLiteral("aujourd'hui"));
}

QTEST_MAIN(TestCalendarPicks)
#include "tst_calendarpicks.moc"
