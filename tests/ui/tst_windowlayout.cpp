#include "diary.h"
#include "notefolder.h"
#include "startup.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>

class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tabOrder_data();
    void tabOrder();
    void focusAfterCancel_data();
    void focusAfterCancel();
    void layout();
    void applicationFontKept();
};

void TestWindowLayout::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // As the diary does at start: the icon comes just after the first paint.
    finishStartUpAfterFirstPaint();
}

void TestWindowLayout::tabOrder_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("clean") << false << QStringList{"Calendar1", "BtEffacer", "BtQuitter", "Text1"};
    QTest::newRow("edited") << true << QStringList{"Calendar1", "BtEffacer", "BtAnnuler",
                                                   "BtValider", "BtQuitter", "Text1"};
}

// Tab goes round box, calendar and buttons, skipping the disabled ones; in the box it types
// nothing. No button takes Enter, and no caption has an access key.
void TestWindowLayout::tabOrder()
{
    QFETCH(bool, edited);
    QFETCH(QStringList, order);
    NoteFolder folder;
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    if (edited)
        diary.type(QStringLiteral("a"));
    const QString text = diary.box()->toPlainText();

    QStringList visited;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The calendar's day grid, inside it, takes the focus for it.
        QWidget *focus = QApplication::focusWidget();
        while (focus && focus->parentWidget() != &diary.window)
            focus = focus->parentWidget();
        visited << (focus ? focus->objectName() : QString());
    }
    QCOMPARE(visited, order);
    QCOMPARE(diary.box()->toPlainText(), text);

    for (auto *button : diary.window.findChildren<QPushButton *>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->text().contains(u'&'));
    }
}

// At 96 dpi the client area is 367 by 334 pixels; every control lies in it, the buttons stand in
// one row without overlapping and each caption fits its button.
void TestWindowLayout::layout()
{
    NoteFolder folder;
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
    QCOMPARE(diary.window.logicalDpiY(), 96);
    QCOMPARE(diary.window.size(), QSize(367, 334));
    QCOMPARE(diary.window.windowTitle(), QStringLiteral("Orvane"));

    const QRect client = diary.window.rect();
    for (const char *name :
         {"Calendar1", "Text1", "Image1", "BtAnnuler", "BtEffacer", "BtValider", "BtQuitter"}) {
        const auto *control = diary.window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(control, name);
        // The calendar stands one pixel above the client area, its top edge hidden.
        const int hidden = qstrcmp(name, "Calendar1") == 0 ? 1 : 0;
        QVERIFY2(client.contains(control->geometry().adjusted(0, hidden, 0, 0)), name);
    }
    const QPushButton *previous = nullptr;
    for (const char *name : {"BtAnnuler", "BtEffacer", "BtValider", "BtQuitter"}) {
        const QPushButton *button = diary.button(name);
        const QFontMetrics metrics(button->font());
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        QVERIFY2(metrics.horizontalAdvance(button->text()) + 2 * margin <= button->width(), name);
        QVERIFY2(metrics.height() <= button->height(), name);
        if (previous) {
            QCOMPARE(button->y(), previous->y());
            QVERIFY2(previous->geometry().right() < button->x(), name);
        }
        previous = button;
    }

    // The window is sizable; its controls neither move nor grow with it.
    QList<QRect> placed;
    for (const QWidget *control : diary.window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        placed << control->geometry();
    diary.window.resize(640, 480);
    QCOMPARE(diary.window.size(), QSize(640, 480));
    for (const QWidget *control : diary.window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QCOMPARE(control->geometry(), placed.takeFirst());

    // Once painted, the window shows the application's icon, at every size it comes in.
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(diary.window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    const QList<QSize> sizes = diary.window.windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
}

// The window's faces are its own: the application's fonts, which message boxes and menus take,
// are what they were before the window was made, a desktop's font for a kind of widget too, and
// so is the font of the calendar's month menu once the window shows; the box's text is in the
// box's font.
void TestWindowLayout::applicationFontKept()
{
    const QFont before = QApplication::font();
    QFont messageFont = before;
    messageFont.setPointSizeF(before.pointSizeF() + 3);
    QApplication::setFont(messageFont, "QMessageBox");
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before, "QMessageBox"); });
    NoteFolder folder;
    Diary diary(folder);
    QCOMPARE(QApplication::font(), before);
    QCOMPARE(QApplication::font("QMessageBox"), messageFont);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
    const auto *menu = diary.window.findChild<QCalendarWidget *>()->findChild<QMenu *>();
    QVERIFY(menu);
    QCOMPARE(menu->font(), before);
    QCOMPARE(diary.box()->document()->defaultFont(), diary.box()->font());
}

void TestWindowLayout::focusAfterCancel_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("keyboard") << true;
}

// "Annuler" disables itself: the focus goes back to the box, not on to "Quitter".
void TestWindowLayout::focusAfterCancel()
{
    QFETCH(bool, byKeyboard);
    NoteFolder folder;
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    diary.type(QStringLiteral("a"));
    QPushButton *annuler = diary.button("BtAnnuler");
    if (byKeyboard) {
        annuler->setFocus();
        QTest::keyClick(annuler, Qt::Key_Space);
    } else {
        diary.click("BtAnnuler");
    }
    QVERIFY(diary.clean());
    QCOMPARE(QApplication::focusWidget(), diary.box());
    QVERIFY(diary.window.isVisible());
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
