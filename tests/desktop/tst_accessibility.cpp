#include "formorvane.h"
#include "recordingmessenger.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlIsNamedInFrench_data();
    void controlIsNamedInFrench();
    void everyControlHasAName();

private:
    QAccessibleInterface *findControl(const QString &objectName) const;

    QTemporaryDir m_noteFolder;
    RecordingMessenger m_messenger;
    FormOrvane *m_window = nullptr;
};

void TestAccessibility::init()
{
    m_window = new FormOrvane(FixedFolder(m_noteFolder.path()), m_messenger);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestAccessibility::cleanup()
{
    delete m_window;
    m_window = nullptr;
    QVERIFY(m_messenger.warnings.isEmpty());
}

// The window's controls as a screen reader walks them: the window's accessible children.
QAccessibleInterface *TestAccessibility::findControl(const QString &objectName) const
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window);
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
                              << QStringLiteral("Note du jour")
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

// A control added later without a name would be a blank stop for a screen reader.
void TestAccessibility::everyControlHasAName()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window);
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Orvane"));
    QVERIFY(window->childCount() >= 7);
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        QVERIFY(child && child->object());
        QVERIFY2(!child->text(QAccessible::Name).isEmpty(),
                 qPrintable(child->object()->objectName()));
    }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
