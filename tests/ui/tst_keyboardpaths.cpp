#include "calendarpage.h"
#include "contrast.h"
#include "darkpalette.h"
#include "desktoppalettes.h"
#include "diary.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "useractions.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

const QDate Today = TestDays::usualDay();

QSpinBox *yearBox(MonthCalendar *calendar)
{
    return calendar->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
}

QMenu *monthMenu(MonthCalendar *calendar)
{
    return calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))->menu();
}

void clickBarButton(MonthCalendar *calendar, const char *name)
{
    auto *button = calendar->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens the month menu with a click, as its button does, in a loop of its own: use acts on the
// menu while it is open, and should close it.
void useMonthMenu(MonthCalendar *calendar, const std::function<void(QMenu *)> &use)
{
    QMenu *menu = monthMenu(calendar);
    bool opened = false;
    QTimer::singleShot(0, menu, [&] {
        opened = QApplication::activePopupWidget() == menu;
        use(menu);
        // Whatever use did, the test goes on.
        menu->close();
    });
    clickBarButton(calendar, "qt_calendar_monthbutton");
    QVERIFY(opened);
    // The offscreen platform leaves the closed menu the active window, where a desktop gives
    // the activation back to the window, and the focus to its focus widget.
    QWidget *window = calendar->window();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

// The pixels that the focus changes, at 3 : 1 or more: what the eye can tell apart.
int focusPixels(const QImage &focused, const QImage &unfocused)
{
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (contrastRatio(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3)
                ++changed;
        }
    }
    return changed;
}

// Fails the running test unless the control that holds the focus is one the user sees holding
// it: in the diary's window, shown, enabled, and drawn with the focus otherwise than without, by
// at least as many plainly changed pixels as run along two sides of a day's cell. The year box,
// which opens under the pointer on a click of the year, is only looked for.
void verifyFocusShown(const Diary &diary, const char *step)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, step);
    QVERIFY2(focus->window() == &diary.window, step);
    QVERIFY2(focus->isVisible(), step);
    QVERIFY2(focus->isEnabled(), step);
    const QSpinBox *year = yearBox(diary.calendar());
    if (focus == year || year->isAncestorOf(focus))
        return;

    const QImage focused = focus->grab().toImage();
    focus->clearFocus();
    const QImage unfocused = focus->grab().toImage();
    focus->setFocus();
    QVERIFY2(focus->hasFocus(), step);
    const auto *grid = diary.calendar()->findChild<QTableView *>();
    const QRect cell = CalendarPage::cellRect(*diary.calendar(), grid->currentIndex());
    const int least = cell.width() + cell.height();
    const int shown = focusPixels(focused, unfocused);
    qInfo("%s, on %s: %d pixels show the focus, at least %d wanted", step,
          qPrintable(focus->objectName()), shown, least);
    QVERIFY2(shown >= least,
             qPrintable(QStringLiteral("%1, on %2: %3 pixels show the focus, not %4")
                            .arg(QLatin1String(step), focus->objectName())
                            .arg(shown)
                            .arg(least)));
}

// The control of the window that holds the focus, the calendar for its day grid.
QString focusedControl(const Diary &diary)
{
    QWidget *focus = QApplication::focusWidget();
    while (focus && focus->parentWidget() != &diary.window)
        focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
}

// How the user leaves the bar above the days, or turns the page from the days.
enum class Leave {
    YearEnter,
    YearTab,
    YearBacktab,
    YearEscape,
    YearClickElsewhere,
    MonthKeys,
    MonthClick,
    MonthEscape,
    PreviousArrow,
    NextArrow,
    PageDown,
    PageUp,
};

} // namespace

class TestKeyboardPaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void tabShowsEveryStop_data();
    void tabShowsEveryStop();
    void clickedButtonShowsFocus_data();
    void clickedButtonShowsFocus();
    void pageTurnsGiveTheDaysBack_data();
    void pageTurnsGiveTheDaysBack();
    void yearBoxLeftWithTheWindow();
    void effacerErasesAtOnePress_data();
    void effacerErasesAtOnePress();
};

void TestKeyboardPaths::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestKeyboardPaths::cleanup()
{
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void TestKeyboardPaths::tabShowsEveryStop_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QPalette>("palette");
    const QPalette fusion = QApplication::style()->standardPalette();
    QTest::newRow("clean") << false << fusion;
    QTest::newRow("edited") << true << fusion;
    const QList<QPair<const char *, QPalette>> others = {
        {"dark palette", DarkFusionPalette()},
        {"Breeze light", breezeLightPalette()},
        {"Breeze dark", breezeDarkPalette()},
        {"Adwaita dark", adwaitaDarkPalette()},
    };
    for (const auto &[name, palette] : others)
        QTest::addRow("edited, %s", name) << true << palette;
}

// Tab and Shift+Tab go round every enabled control, the one the other way, and each stop shows
// the focus, in a light or a dark palette.
void TestKeyboardPaths::tabShowsEveryStop()
{
    QFETCH(bool, edited);
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    NoteFolder folder;
    QVERIFY(folder.write(Today, "Rendez-vous\r\n"));
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    if (edited)
        diary.type(QStringLiteral(" chez le dentiste"));
    verifyFocusShown(diary, "at start");

    QStringList forth;
    const int stops = edited ? 6 : 4;
    for (int i = 0; i < stops; ++i) {
        pressKey(Qt::Key_Tab);
        verifyFocusShown(diary, "Tab");
        if (QTest::currentTestFailed())
            return;
        forth << focusedControl(diary);
    }
    QCOMPARE(forth.last(), QStringLiteral("Text1"));
    QCOMPARE(QSet<QString>(forth.begin(), forth.end()).size(), stops);

    QStringList back;
    for (int i = 0; i < stops; ++i) {
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        verifyFocusShown(diary, "Shift+Tab");
        if (QTest::currentTestFailed())
            return;
        back.prepend(focusedControl(diary));
    }
    QCOMPARE(back.mid(1) << back.first(), forth);
    QCOMPARE(folder.read(Today), QByteArray("Rendez-vous\r\n"));
    QVERIFY(diary.messenger.warnings.isEmpty());
}

void TestKeyboardPaths::clickedButtonShowsFocus_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("Effacer, on a day without a note") << QByteArray("BtEffacer");
    QTest::newRow("Valider") << QByteArray("BtValider");
}

// A click gives a button the focus, which shows though no Tab was ever pressed.
void TestKeyboardPaths::clickedButtonShowsFocus()
{
    QFETCH(QByteArray, button);
    NoteFolder folder;
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    diary.type(QStringLiteral("Courses"));
    diary.click(button.constData());
    QCOMPARE(QApplication::focusWidget(), diary.button(button.constData()));
    verifyFocusShown(diary, button.constData());
}

void TestKeyboardPaths::pageTurnsGiveTheDaysBack_data()
{
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<bool>("fromTheBox");
    QTest::addColumn<QDate>("shown");

    const QDate nextYear = Today.addYears(1);
    const QDate september(Today.year(), 9, 1);
    const QDate nextMonth = Today.addMonths(1);
    const QDate previousMonth = Today.addMonths(-1);
    const struct
    {
        const char *name;
        Leave leave;
        QDate shown;
    } ways[] = {
        {"year box, Enter", Leave::YearEnter, nextYear},
        {"year box, Tab", Leave::YearTab, nextYear},
        {"year box, Shift+Tab", Leave::YearBacktab, nextYear},
        {"year box, Escape", Leave::YearEscape, Today},
        {"year box, a click on the box below", Leave::YearClickElsewhere, nextYear},
        {"month menu, keys", Leave::MonthKeys, september},
        {"month menu, click", Leave::MonthClick, september},
        {"month menu, Escape", Leave::MonthEscape, Today},
        {"previous arrow", Leave::PreviousArrow, previousMonth},
        {"next arrow", Leave::NextArrow, nextMonth},
        {"Page Down", Leave::PageDown, nextMonth},
        {"Page Up", Leave::PageUp, previousMonth},
    };
    for (const auto &way : ways) {
        for (const bool fromTheBox : {false, true}) {
            // The page keys are the days' own.
            if (fromTheBox && (way.leave == Leave::PageDown || way.leave == Leave::PageUp))
                continue;
            QTest::addRow("%s, from the %s", way.name, fromTheBox ? "box" : "days")
                << way.leave << fromTheBox << way.shown;
        }
    }
}

// However the page is turned, from the days or with the mouse while typing in the box, the
// focus ends on the days, shown where the keys act, and the next Space or Enter erases nothing.
void TestKeyboardPaths::pageTurnsGiveTheDaysBack()
{
    QFETCH(Leave, leave);
    QFETCH(bool, fromTheBox);
    QFETCH(QDate, shown);
    NoteFolder folder;
    QVERIFY(folder.write(Today, "Rendez-vous\r\n"));
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    MonthCalendar *calendar = diary.calendar();
    QWidget *grid = UserActions::dayGrid(calendar)->parentWidget();
    if (!fromTheBox) {
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    const auto openYearBox = [&] {
        clickBarButton(calendar, "qt_calendar_yearbutton");
        verifyFocusShown(diary, "year box open");
        QCOMPARE(QApplication::focusWidget(), yearBox(calendar));
        UserActions::typeText(
            yearBox(calendar),
            QString::number(shown.year() == Today.year() ? Today.year() + 5 : shown.year()));
    };
    switch (leave) {
    case Leave::YearEnter:
        openYearBox();
        pressKey(Qt::Key_Return);
        break;
    case Leave::YearTab:
        openYearBox();
        pressKey(Qt::Key_Tab);
        break;
    case Leave::YearBacktab:
        openYearBox();
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Leave::YearEscape:
        openYearBox();
        pressKey(Qt::Key_Escape);
        break;
    case Leave::YearClickElsewhere:
        openYearBox();
        QTest::mouseClick(diary.box()->viewport(), Qt::LeftButton);
        break;
    case Leave::MonthKeys:
        useMonthMenu(calendar, [&](QMenu *menu) {
            for (int month = 0; month < shown.month(); ++month)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        break;
    case Leave::MonthClick:
        useMonthMenu(calendar, [&](QMenu *menu) {
            // The pointer goes down the menu to the month, as a hand moves it: Qt 6.8's menu takes
            // no click from a pointer that has barely moved since it opened.
            const QPoint month =
                menu->actionGeometry(menu->actions().at(shown.month() - 1)).center();
            for (int step = 0; step <= 8; ++step)
                QTest::mouseMove(menu, QPoint(month.x(), month.y() * step / 8));
            QTest::mouseClick(menu, Qt::LeftButton, {}, month);
        });
        break;
    case Leave::MonthEscape:
        useMonthMenu(calendar, [](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        break;
    case Leave::PreviousArrow:
        clickBarButton(calendar, "qt_calendar_prevmonth");
        break;
    case Leave::NextArrow:
        clickBarButton(calendar, "qt_calendar_nextmonth");
        break;
    case Leave::PageDown:
        pressKey(Qt::Key_PageDown);
        break;
    case Leave::PageUp:
        pressKey(Qt::Key_PageUp);
        break;
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(!yearBox(calendar)->isVisible());
    QCOMPARE(calendar->yearShown(), shown.year());
    QCOMPARE(calendar->monthShown(), shown.month());
    // A click elsewhere gives the focus to what it clicks.
    QCOMPARE(QApplication::focusWidget(),
             leave == Leave::YearClickElsewhere ? static_cast<QWidget *>(diary.box()) : grid);
    verifyFocusShown(diary, "page turned");

    // Space and Enter erase nothing.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return})
        pressKey(key);
    QCOMPARE(folder.read(Today), QByteArray("Rendez-vous\r\n"));
    QVERIFY(diary.messenger.warnings.isEmpty());
}

// The year box open when the user turns to another window: back in the diary, the focus is on
// the days, not on "Effacer".
void TestKeyboardPaths::yearBoxLeftWithTheWindow()
{
    NoteFolder folder;
    QVERIFY(folder.write(Today, "Rendez-vous\r\n"));
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    MonthCalendar *calendar = diary.calendar();
    clickBarButton(calendar, "qt_calendar_yearbutton");
    QCOMPARE(QApplication::focusWidget(), yearBox(calendar));

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!yearBox(calendar)->isVisible());
    other.hide();
    diary.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    QCOMPARE(QApplication::focusWidget(), UserActions::dayGrid(calendar)->parentWidget());
    verifyFocusShown(diary, "back in the window");
    // Space opens Qt's date editor over the days, and Enter closes it.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return})
        pressKey(key);
    QCOMPARE(folder.read(Today), QByteArray("Rendez-vous\r\n"));
}

void TestKeyboardPaths::effacerErasesAtOnePress_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("a click") << Qt::Key_unknown;
}

// "Effacer" reached by Tab from the days, its focus shown, or clicked, erases at once.
void TestKeyboardPaths::effacerErasesAtOnePress()
{
    QFETCH(Qt::Key, key);
    NoteFolder folder;
    QVERIFY(folder.write(Today, "Rendez-vous\r\n"));
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    if (key == Qt::Key_unknown) {
        diary.click("BtEffacer");
    } else {
        pressKey(Qt::Key_Tab);
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), diary.button("BtEffacer"));
        verifyFocusShown(diary, "Effacer");
        pressKey(key);
    }
    QCOMPARE(folder.read(Today), std::nullopt);
    QCOMPARE(diary.box()->toPlainText(), QString());
    QVERIFY(diary.messenger.warnings.isEmpty());
}

QTEST_MAIN(TestKeyboardPaths)
#include "tst_keyboardpaths.moc"
