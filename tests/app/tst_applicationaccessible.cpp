#include "applicationaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

class TestApplicationAccessible : public QObject
{
    Q_OBJECT

private slots:
    void applicationSaysItsDisplayName();
};

// Screen readers name the application by its display name, while its name stays the app id
// that the desktop knows it by (the name of the menu entry in res/), as the program's start
// names it.
void TestApplicationAccessible::applicationSaysItsDisplayName()
{
    ApplicationAccessible::install();
    ApplicationAccessible::nameApplication();

    QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
    QVERIFY(application);
    QCOMPARE(application->role(), QAccessible::Application);
    QCOMPARE(application->text(QAccessible::Name), QStringLiteral("Orvane"));
    QCOMPARE(application->text(QAccessible::Description), QCoreApplication::applicationFilePath());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("io.github.orvane.orvane"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.orvane.orvane"));
}

QTEST_MAIN(TestApplicationAccessible)
#include "tst_applicationaccessible.moc"
