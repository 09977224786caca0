#include "useractions.h"

#include "calendarpage.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

namespace UserActions {

void typeText(QWidget *widget, const QString &text)
{
    // QTest::keyClicks asserts on non-Latin-1 keys; a key event carrying the text does not.
    for (const QChar ch : text) {
        if (ch == u'\b')
            QTest::keyClick(widget, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void clickButton(QWidget *window, const char *name)
{
    auto *button = window->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

QWidget *dayGrid(QCalendarWidget *calendar)
{
    auto *view = calendar->findChild<QTableView *>();
    return view ? view->viewport() : nullptr;
}

void clickDay(QCalendarWidget *calendar, QDate day)
{
    QCOMPARE(day.year(), calendar->yearShown());
    QCOMPARE(day.month(), calendar->monthShown());
    const QModelIndex cell = CalendarPage::cellOf(*calendar, day);
    QVERIFY(cell.isValid());
    QTest::mouseClick(
        dayGrid(calendar), Qt::LeftButton, {},
        dayGrid(calendar)->mapFrom(calendar, CalendarPage::cellRect(*calendar, cell).center()));
}

} // namespace UserActions
