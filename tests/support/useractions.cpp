#include "useractions.h"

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
    auto *view = calendar->findChild<QTableView *>();
    QVERIFY(view);
    QCOMPARE(day.year(), calendar->yearShown());
    QCOMPARE(day.month(), calendar->monthShown());
    // The shown month's days follow one another row by row from its first "1"; the day names
    // row and the week numbers column come first.
    const QAbstractItemModel *model = view->model();
    const int firstRow =
        calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    const int firstColumn =
        calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    const int columns = model->columnCount() - firstColumn;
    for (int cell = 0; cell < (model->rowCount() - firstRow) * columns; ++cell) {
        const QModelIndex first =
            model->index(firstRow + cell / columns, firstColumn + cell % columns);
        if (first.data().toInt() != 1)
            continue;
        const int target = cell + day.day() - 1;
        const QModelIndex index =
            model->index(firstRow + target / columns, firstColumn + target % columns);
        QCOMPARE(index.data().toInt(), day.day());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        return;
    }
    QFAIL("the shown month has no first day");
}

} // namespace UserActions
