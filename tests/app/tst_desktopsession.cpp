#include "desktopsession.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestDesktopSession : public QObject
{
    Q_OBJECT

private slots:
    void desktopIsNamed_data();
    void desktopIsNamed();
    void programWithoutDesktop_data();
    void programWithoutDesktop();
};

namespace {

const QStringList DesktopVariables = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                      "QT_QPA_PLATFORM"};

// The test's own environment, every variable that names a desktop taken away, then given
// the values of set.
QProcessEnvironment environmentWith(const QStringList &set)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : DesktopVariables)
        env.remove(name);
    for (const QString &assignment : set)
        env.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    return env;
}

} // namespace

void TestDesktopSession::desktopIsNamed_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<bool>("named");

    QTest::newRow("nothing") << QStringList() << false;
    QTest::newRow("all empty") << QStringList{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}
                               << false;
    QTest::newRow("X") << QStringList{"DISPLAY=:0"} << true;
    QTest::newRow("Wayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
    QTest::newRow("Wayland socket") << QStringList{"WAYLAND_SOCKET=3"} << true;
    QTest::newRow("both") << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"} << true;
    QTest::newRow("platform by hand") << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
}

void TestDesktopSession::desktopIsNamed()
{
    QFETCH(QStringList, set);
    QFETCH(bool, named);
    QCOMPARE(desktopNamed(environmentWith(set)), named);
}

void TestDesktopSession::programWithoutDesktop_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<bool>("ours");

    QTest::newRow("no desktop at all") << QStringList() << true;
    QTest::newRow("empty names") << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="} << true;
    // A display that is named but not there is Qt's to try, and to report.
    QTest::newRow("X display not running") << QStringList{"DISPLAY=:65000"} << false;
}

// The built diary, started with no desktop, says so in French and ends with status 1, as a
// failure and not a crash; given a desktop to try, it leaves the trying to Qt.
void TestDesktopSession::programWithoutDesktop()
{
    QFETCH(QStringList, set);
    QFETCH(bool, ours);

    QProcess program;
    program.setProcessEnvironment(environmentWith(set));
    program.start(QStringLiteral(ORVANE_PROGRAM), {});
    QVERIFY2(program.waitForFinished(60000), "the diary did not end");
    const QByteArray said = program.readAllStandardError();
    if (ours) {
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(said), QString::fromUtf8(noDesktopMessage()));
    } else {
        QVERIFY2(!said.contains("bureau"), said.constData());
        QVERIFY2(said.contains("could not connect to display"), said.constData());
    }
}

QTEST_MAIN(TestDesktopSession)
#include "tst_desktopsession.moc"
