#include "diary.h"
#include "frenchdate.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "notenaming.h"
#include "testdays.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

// A page far from today, with a note on a day of its month and on a day of the next month.
const QDate PageDay(2021, 3, 17);
const QList<QDate> NoteDays = {QDate(2021, 3, 1), QDate(2021, 4, 4)};

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlIsNamedInFrench_data();
    void controlIsNamedInFrench();
    void everyControlHasAName();
    void calendarNavigationIsNamed();
    void dayGridIsATableOfDays_data();
    void dayGridIsATableOfDays();
    void dayIsSpokenInFull_data();
    void dayIsSpokenInFull();
    void todayIsSaidToBeToday_data();
    void todayIsSaidToBeToday();
    void dayGridChildrenAreConsistent();
    void otherCalendarsKeepQtsTable();

private:
    QAccessibleInterface *findControl(const QString &objectName);
    MonthCalendar *calendar() const;
    QAccessibleTableInterface *dayTable() const;
    void showPage(const QString &locale);

    NoteFolder m_noteFolder;
    // Built afresh for each case, once the French locale is the default.
    std::optional<Diary> m_diary;
};

void TestAccessibility::init()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    m_diary.emplace(m_noteFolder);
    m_diary->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_diary->window));
}

void TestAccessibility::cleanup()
{
    const QStringList warnings = m_diary->messenger.warnings;
    m_diary.reset();
    QCOMPARE(warnings, QStringList());
}

// The window's controls as a screen reader walks them: the window's accessible children.
QAccessibleInterface *TestAccessibility::findControl(const QString &objectName)
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&m_diary->window);
    for (int i = 0; window && i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        if (child && child->object() && child->object()->objectName() == objectName)
            return child;
    }
    return nullptr;
}

void TestAccessibility::controlIsNamedInFrench_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("calendar") << QStringLiteral("Calendar1") << QAccessible::Table
                              << QStringLiteral("Calendrier")
                              << QStringLiteral(
                                     "Choisissez le jour dont la note s'affiche en dessous.");
    QTest::newRow("text box") << QStringLiteral("Text1") << QAccessible::EditableText
                              << QStringLiteral("Note du ") +
                                     QLocale(QLocale::French, QLocale::France)
                                         .toString(TestDays::usualDay(), u"dddd d MMMM yyyy")
                              << QStringLiteral(
                                     "Le texte de la note du jour choisi dans le calendrier.");
    for (const QString &caption : {QStringLiteral("Annuler"), QStringLiteral("Effacer"),
                                   QStringLiteral("Valider"), QStringLiteral("Quitter")}) {
        QTest::newRow(qPrintable(caption))
            << QStringLiteral("Bt") + caption << QAccessible::Button << caption << QString();
    }
}

void TestAccessibility::controlIsNamedInFrench()
{
    QFETCH(QString, objectName);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    QAccessibleInterface *control = findControl(objectName);
    QVERIFY2(control, qPrintable(objectName));
    QCOMPARE(control->role(), role);
    QCOMPARE(control->text(QAccessible::Name), name);
    QCOMPARE(control->text(QAccessible::Description), description);
    QVERIFY(!control->state().invisible);
}

// A control added later without a name would be a blank stop for a screen reader; what is not
// showing is no stop.
void TestAccessibility::everyControlHasAName()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&m_diary->window);
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Orvane"));
    QVERIFY(window->childCount() >= 7);
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        QVERIFY(child && child->object());
        if (child->state().invisible)
            continue;
        QVERIFY2(!child->text(QAccessible::Name).isEmpty(),
                 qPrintable(child->object()->objectName()));
    }
}

MonthCalendar *TestAccessibility::calendar() const
{
    return m_diary->calendar();
}

// The day grid as a screen reader finds it: the focus proxy of the calendar.
QAccessibleTableInterface *TestAccessibility::dayTable() const
{
    QAccessibleInterface *grid =
        QAccessible::queryAccessibleInterface(calendar()->findChild<QTableView *>());
    return grid ? grid->tableInterface() : nullptr;
}

// Shows the page of PageDay in locale, its notes written beforehand by another program.
void TestAccessibility::showPage(const QString &locale)
{
    for (QDate day : NoteDays)
        QVERIFY(m_noteFolder.write(day, {}));
    calendar()->setLocale(QLocale(locale));
    calendar()->setFirstDayOfWeek(QLocale(locale).firstDayOfWeek());
    calendar()->setValue(PageDay);
}

// The month buttons say where they lead; the month and year buttons and the year field say what
// they are as well as their value.
void TestAccessibility::calendarNavigationIsNamed()
{
    showPage(QStringLiteral("en_US"));
    const auto name = [this](const char *objectName) {
        QAccessibleInterface *control =
            QAccessible::queryAccessibleInterface(calendar()->findChild<QWidget *>(objectName));
        return control ? control->text(QAccessible::Name) : QString();
    };
    QCOMPARE(name("qt_calendar_prevmonth"), QStringLiteral("Mois précédent"));
    QCOMPARE(name("qt_calendar_nextmonth"), QStringLiteral("Mois suivant"));
    QCOMPARE(name("qt_calendar_monthbutton"), QStringLiteral("Mois : mars"));
    QCOMPARE(name("qt_calendar_yearbutton"), QStringLiteral("Année : 2021"));
    QCOMPARE(name("qt_calendar_yearedit"), QStringLiteral("Année"));
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(
        calendar()->findChild<QToolButton *>("qt_calendar_monthbutton")->menu());
    QCOMPARE(menu->text(QAccessible::Name), QStringLiteral("Mois"));

    QTest::mouseClick(calendar()->findChild<QToolButton *>("qt_calendar_nextmonth"),
                      Qt::LeftButton);
    QCOMPARE(name("qt_calendar_monthbutton"), QStringLiteral("Mois : avril"));
}

void TestAccessibility::dayGridIsATableOfDays_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("French week") << QStringLiteral("fr_FR")
                                 << QStringList{"lundi",    "mardi",  "mercredi", "jeudi",
                                                "vendredi", "samedi", "dimanche"};
    QTest::newRow("American week, still French words")
        << QStringLiteral("en_US")
        << QStringList{"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
}

// Entering the calendar reaches a table named as the calendar: six weeks of seven days, headed
// by the days' French names; the week numbers are row headers, not cells of the days' rows. A
// day has no table-cell interface: it tells no row of its own, its place is the table's.
void TestAccessibility::dayGridIsATableOfDays()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, columns);
    showPage(locale);
    QAccessibleInterface *grid =
        QAccessible::queryAccessibleInterface(calendar()->findChild<QTableView *>());
    QVERIFY(grid);
    QCOMPARE(grid->role(), QAccessible::Table);
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Calendrier"));
    QAccessibleTableInterface *table = dayTable();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 6);
    QCOMPARE(table->columnCount(), 7);

    const QList<QDate> shown = calendar()->shownDays();
    QCOMPARE(shown.size(), 42);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            QAccessibleInterface *cell = table->cellAt(row, column);
            QVERIFY(cell);
            QCOMPARE(cell->role(), QAccessible::Cell);
            QVERIFY(!cell->tableCellInterface());
            const QString day = DiaryWords::frenchLongDate(shown.at(row * 7 + column));
            QVERIFY2(cell->text(QAccessible::Name).startsWith(day), qPrintable(day));
        }
    }
    for (int column = 0; column < 7; ++column)
        QCOMPARE(table->columnDescription(column), columns.at(column));

    // The headers, as a screen reader walking the grid's children meets them.
    QStringList columnHeaders;
    QStringList rowHeaders;
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface *child = grid->child(i);
        if (child->state().invisible)
            continue;
        if (child->role() == QAccessible::ColumnHeader)
            columnHeaders.append(child->text(QAccessible::Name));
        else if (child->role() == QAccessible::RowHeader)
            rowHeaders.append(child->text(QAccessible::Name));
    }
    // The corner above the week numbers heads their column.
    QCOMPARE(columnHeaders, QStringList{QStringLiteral("semaine")} + columns);
    QCOMPARE(rowHeaders.size(), 6);
    for (int row = 0; row < 6; ++row) {
        QVERIFY(rowHeaders.at(row).startsWith(QStringLiteral("semaine ")));
        QCOMPARE(table->rowDescription(row), rowHeaders.at(row));
    }
    QVERIFY(!table->cellAt(6, 0));
    QVERIFY(!table->cellAt(0, 7));
}

void TestAccessibility::dayIsSpokenInFull_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("selected");

    // March 2021 begins on a Monday: a French page opens on the whole week before.
    QTest::newRow("month before") << "fr_FR" << 0 << 0 << "lundi 22 février 2021" << false;
    QTest::newRow("note") << "fr_FR" << 1 << 0 << "lundi 1 mars 2021, une note" << false;
    QTest::newRow("no note") << "fr_FR" << 3 << 2 << "mercredi 17 mars 2021" << true;
    QTest::newRow("weekend") << "fr_FR" << 4 << 5 << "samedi 27 mars 2021" << false;
    QTest::newRow("month after, note")
        << "fr_FR" << 5 << 6 << "dimanche 4 avril 2021, une note" << false;
    QTest::newRow("English desktop") << "en_US" << 0 << 0 << "dimanche 28 février 2021" << false;
    QTest::newRow("English desktop, note")
        << "en_US" << 0 << 1 << "lundi 1 mars 2021, une note" << false;
}

// A day says its weekday, day, month and year in French, and whether it has a note.
void TestAccessibility::dayIsSpokenInFull()
{
    QFETCH(QString, locale);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, name);
    QFETCH(bool, selected);
    showPage(locale);
    QAccessibleInterface *cell = dayTable()->cellAt(row, column);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), name);
    QCOMPARE(cell->state().selected, selected);
    QCOMPARE(dayTable()->selectedCellCount(), 1);
    QCOMPARE(dayTable()->selectedCells().first()->text(QAccessible::Name),
             QStringLiteral("mercredi 17 mars 2021"));
}

void TestAccessibility::todayIsSaidToBeToday_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("today");
    for (const TestDays::Day &day : TestDays::awkward())
        QTest::newRow(day.name) << day.now << day.today;
}

// Today says so, after its note when it has one, and no other day does; it follows the marks
// the window sets.
void TestAccessibility::todayIsSaidToBeToday()
{
    QFETCH(QDateTime, now);
    QFETCH(QDate, today);
    m_diary.emplace(m_noteFolder, Clock(now));
    m_diary->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_diary->window));
    const QString spoken = DiaryWords::frenchLongDate(today);
    const auto todayCell = [this, today]() -> QAccessibleInterface * {
        const QList<QDate> days = calendar()->shownDays();
        const int position = int(days.indexOf(today));
        return dayTable()->cellAt(position / 7, position % 7);
    };
    QCOMPARE(todayCell()->text(QAccessible::Name), spoken + QStringLiteral(", aujourd'hui"));
    QVERIFY(todayCell()->state().selected);
    const QList<QDate> days = calendar()->shownDays();
    for (int position = 0; position < days.size(); ++position) {
        const QString name =
            dayTable()->cellAt(position / 7, position % 7)->text(QAccessible::Name);
        QCOMPARE(name.endsWith(QStringLiteral("aujourd'hui")), days.at(position) == today);
    }

    calendar()->setMarkedDays({today});
    QCOMPARE(todayCell()->text(QAccessible::Name),
             spoken + QStringLiteral(", une note, aujourd'hui"));
}

// Every child of the grid knows its place: a screen reader walking the table meets no stranger.
void TestAccessibility::dayGridChildrenAreConsistent()
{
    showPage(QStringLiteral("fr_FR"));
    QAccessibleInterface *grid =
        QAccessible::queryAccessibleInterface(calendar()->findChild<QTableView *>());
    QAccessibleInterface *calendarControl = findControl(QStringLiteral("Calendar1"));
    QVERIFY(calendarControl);
    QCOMPARE(grid->parent(), calendarControl);
    QVERIFY(calendarControl->indexOfChild(grid) >= 0);

    int days = 0;
    int columnHeaders = 0;
    int rowHeaders = 0;
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface *child = grid->child(i);
        QVERIFY(child);
        QCOMPARE(grid->indexOfChild(child), i);
        QCOMPARE(child->parent(), grid);
        if (child->state().invisible)
            continue;
        QVERIFY2(!child->text(QAccessible::Name).isEmpty(), qPrintable(QString::number(i)));
        QVERIFY(grid->rect().contains(child->rect()));
        switch (child->role()) {
        case QAccessible::Cell:
            ++days;
            QCOMPARE(grid->childAt(child->rect().center().x(), child->rect().center().y()), child);
            break;
        case QAccessible::ColumnHeader:
            ++columnHeaders;
            break;
        case QAccessible::RowHeader:
            ++rowHeaders;
            break;
        default:
            QFAIL(qPrintable(QString::number(child->role())));
        }
    }
    // The corner above the week numbers heads their column.
    QCOMPARE(days, 42);
    QCOMPARE(columnHeaders, 8);
    QCOMPARE(rowHeaders, 6);
}

// The diary's table is found by the grid's place in a MonthCalendar: another calendar in the
// same program keeps Qt's own.
void TestAccessibility::otherCalendarsKeepQtsTable()
{
    QCalendarWidget plain;
    plain.setSelectedDate(PageDay);
    QAccessibleInterface *grid =
        QAccessible::queryAccessibleInterface(plain.findChild<QTableView *>());
    QVERIFY(grid && grid->tableInterface());
    QCOMPARE(grid->tableInterface()->cellAt(3, 3)->text(QAccessible::Name), QStringLiteral("10"));
    QVERIFY(dayTable()->cellAt(3, 2)->text(QAccessible::Name).startsWith(u"mercredi"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
