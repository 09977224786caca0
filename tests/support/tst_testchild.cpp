#include "testchild.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestTestChild : public QObject
{
    Q_OBJECT

private slots:
    void ordinaryUser_data();
    void ordinaryUser();
    void environment();
};

void TestTestChild::ordinaryUser_data()
{
    QTest::addColumn<QString>("tag");
    QTest::newRow("first") << QStringLiteral("first");
    QTest::newRow("second row") << QStringLiteral("second row");
}

// The child runs the very data row it was started for, without root's privileges.
void TestTestChild::ordinaryUser()
{
    if (TestChild::runAsOrdinaryUser())
        return;
    QFETCH(QString, tag);
    QCOMPARE(QString::fromUtf8(QTest::currentDataTag()), tag);
    QVERIFY(::geteuid() != 0);

    // Permission bits count: a file without read permission cannot be opened.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("closed")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(file.setPermissions({}));
    QVERIFY(!file.open(QIODevice::ReadOnly));
}

void TestTestChild::environment()
{
    QProcessEnvironment changes;
    changes.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    if (TestChild::runWithEnvironment(changes))
        return;
    QCOMPARE(qEnvironmentVariable("LANG"), QStringLiteral("de_DE.UTF-8"));
}

QTEST_GUILESS_MAIN(TestTestChild)
#include "tst_testchild.moc"
