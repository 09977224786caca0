#include "diary.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "testdays.h"
#include "useractions.h"

#include <QAccessible>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include <optional>

namespace {

// Counts the times a widget appears: each time a screen reader is told that it shows.
class ShowCounter : public QObject
{
public:
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

const QDate Today = TestDays::usualDay();

} // namespace

class TestSpokenWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void boxSaysItsDay_data();
    void boxSaysItsDay();
    void successIsAnnounced_data();
    void successIsAnnounced();
    void coveredImageIsNotShowing();

private:
    QAccessibleInterface *control(const char *objectName) const;
    QWidget *notification() const;

    NoteFolder m_noteFolder;
    std::optional<Diary> m_diary;
};

void TestSpokenWindow::init()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    m_diary.emplace(m_noteFolder);
    m_diary->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_diary->window));
}

void TestSpokenWindow::cleanup()
{
    m_diary.reset();
    for (const QString &name :
         QDir(m_noteFolder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries))
        QVERIFY(QDir(m_noteFolder.path()).remove(name) || QDir(m_noteFolder.path()).rmdir(name));
}

QAccessibleInterface *TestSpokenWindow::control(const char *objectName) const
{
    return QAccessible::queryAccessibleInterface(
        m_diary->window.findChild<QWidget *>(QLatin1String(objectName)));
}

// The window's child that screen readers take for a notification.
QWidget *TestSpokenWindow::notification() const
{
    for (QWidget *child : m_diary->window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QAccessibleInterface *found = QAccessible::queryAccessibleInterface(child);
        if (found != nullptr && found->role() == QAccessible::Notification)
            return child;
    }
    return nullptr;
}

void TestSpokenWindow::boxSaysItsDay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("name");

    QTest::newRow("same month") << QDate(Today.year(), Today.month(), Today.day() == 1 ? 2 : 1)
                                << QString();
    QTest::newRow("page far away")
        << QDate(2021, 3, 17) << QStringLiteral("Note du mercredi 17 mars 2021");
    QTest::newRow("first of August")
        << QDate(1999, 8, 1) << QStringLiteral("Note du dimanche 1 août 1999");
}

// The box's name holds the day it shows, in the calendar's words, from start-up on.
void TestSpokenWindow::boxSaysItsDay()
{
    QFETCH(QDate, day);
    QFETCH(QString, name);
    const QLocale french(QLocale::French, QLocale::France);
    const auto spoken = [&french](QDate d) {
        return QStringLiteral("Note du ") + french.toString(d, u"dddd d MMMM yyyy");
    };
    if (name.isEmpty())
        name = spoken(day);

    QCOMPARE(control("Text1")->text(QAccessible::Name), spoken(Today));
    m_diary->calendar()->setValue(day);
    UserActions::clickDay(m_diary->calendar(), day);
    QCOMPARE(control("Text1")->text(QAccessible::Name), name);
}

void TestSpokenWindow::successIsAnnounced_data()
{
    QTest::addColumn<bool>("noteBefore");
    QTest::addColumn<bool>("noteInTheWay");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<int>("warnings");

    QTest::newRow("save") << false << false << QByteArray("BtValider")
                          << QStringLiteral("Note enregistrée") << 0;
    QTest::newRow("save over a note")
        << true << false << QByteArray("BtValider") << QStringLiteral("Note enregistrée") << 0;
    QTest::newRow("save fails") << false << true << QByteArray("BtValider") << QString() << 1;
    QTest::newRow("erase") << true << false << QByteArray("BtEffacer")
                           << QStringLiteral("Note effacée") << 0;
    QTest::newRow("erase without a note")
        << false << false << QByteArray("BtEffacer") << QString() << 0;
}

// A save or an erase that did its work says so in a word; a failure says it in its message box
// alone; pressing "Effacer" on a day without a note says nothing, as it does nothing.
void TestSpokenWindow::successIsAnnounced()
{
    QFETCH(bool, noteBefore);
    QFETCH(bool, noteInTheWay);
    QFETCH(QByteArray, button);
    QFETCH(QString, announced);
    QFETCH(int, warnings);

    if (noteBefore)
        QVERIFY(m_noteFolder.write(Today, "avant\r\n"));
    // A folder where the note's file would go: no file can be saved there.
    if (noteInTheWay)
        QVERIFY(QDir().mkpath(m_noteFolder.notePath(Today)));
    m_diary->calendar()->setValue(Today);
    UserActions::clickDay(m_diary->calendar(), Today);
    m_diary->type(QStringLiteral("Bonjour"));
    QWidget *notice = notification();
    QVERIFY(notice);
    QVERIFY(notice->isHidden());
    ShowCounter counter;
    notice->installEventFilter(&counter);

    m_diary->click(button.constData());
    QCOMPARE(m_diary->messenger.warnings.size(), warnings);
    QCOMPARE(counter.shown, announced.isEmpty() ? 0 : 1);
    if (announced.isEmpty())
        return;
    QCOMPARE(QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name), announced);
    QCOMPARE(notice->size(), QSize(0, 0));
    // The same words again are heard again: the notification appears anew.
    if (button == "BtValider") {
        m_diary->click(button.constData());
        QCOMPARE(counter.shown, 2);
    }
}

// Image1 lies under the calendar: screen readers find it not showing, and without a name.
void TestSpokenWindow::coveredImageIsNotShowing()
{
    QAccessibleInterface *image = control("Image1");
    QVERIFY(image);
    QVERIFY(image->state().invisible);
    QCOMPARE(image->text(QAccessible::Name), QString());
}

QTEST_MAIN(TestSpokenWindow)
#include "tst_spokenwindow.moc"
