#include "desktopsession.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestDesktopSession : public QObject
{
    Q_OBJECT

private slots:
    void desktopIsNamed_data();
    void desktopIsNamed();
    void message_data();
    void message();
    void programWithoutDesktop_data();
    void programWithoutDesktop();
    void programSaysWhatQtSaidWhileOpening();
};

namespace {

// What names a desktop, and what tells Qt which to open or where a Wayland display lies.
const QStringList DesktopVariables = {"DISPLAY",         "WAYLAND_DISPLAY",  "WAYLAND_SOCKET",
                                      "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};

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

// A Unix socket at path that nobody listens on: what a compositor leaves when it is killed.
bool makeDeadSocket(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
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

void TestDesktopSession::message_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QString>("why");

    QTest::newRow("nothing") << QStringList()
                             << QStringLiteral("(ni DISPLAY ni WAYLAND_DISPLAY ne sont définis)");
    QTest::newRow("X") << QStringList{"DISPLAY=:65000"}
                       << QStringLiteral("(rien ne s'est ouvert avec DISPLAY=:65000)");
    QTest::newRow("both") << QStringList{"WAYLAND_DISPLAY=wayland-1", "DISPLAY=:1"}
                          << QStringLiteral("(rien ne s'est ouvert avec DISPLAY=:1 et "
                                            "WAYLAND_DISPLAY=wayland-1)");
    QTest::newRow("three") << QStringList{"DISPLAY=:1", "WAYLAND_DISPLAY=wayland-1",
                                          "QT_QPA_PLATFORM=xcb"}
                           << QStringLiteral("(rien ne s'est ouvert avec DISPLAY=:1, "
                                             "WAYLAND_DISPLAY=wayland-1 et QT_QPA_PLATFORM=xcb)");
}

// One sentence, whose end says what was tried.
void TestDesktopSession::message()
{
    QFETCH(QStringList, set);
    QFETCH(QString, why);
    QCOMPARE(QString::fromUtf8(noDesktopMessage(environmentWith(set))),
             QStringLiteral("Orvane a besoin d'un bureau X11 ou Wayland pour ouvrir sa fenêtre, "
                            "et aucun n'a été trouvé ") +
                 why + QStringLiteral(".\n"));
}

void TestDesktopSession::programWithoutDesktop_data()
{
    QTest::addColumn<QStringList>("set");
    // The end of the sentence: what was tried.
    QTest::addColumn<QString>("why");
    // Whether Qt may say more after it.
    QTest::addColumn<bool>("alone");

    const QString nothing = QStringLiteral("(ni DISPLAY ni WAYLAND_DISPLAY ne sont définis)");
    QTest::newRow("no desktop at all") << QStringList() << nothing << true;
    QTest::newRow("empty names") << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="} << nothing << true;
    QTest::newRow("X display nobody serves")
        << QStringList{"DISPLAY=:65000"}
        << QStringLiteral("(rien ne s'est ouvert avec DISPLAY=:65000)") << false;
    // A Wayland session, as its desktop announces it, whose compositor has gone.
    QTest::newRow("dead Wayland socket")
        << QStringList{"WAYLAND_DISPLAY=orvane-dead", "XDG_SESSION_TYPE=wayland"}
        << QStringLiteral("(rien ne s'est ouvert avec WAYLAND_DISPLAY=orvane-dead)") << false;
    QTest::newRow("Wayland chosen by hand, dead socket")
        << QStringList{"WAYLAND_DISPLAY=orvane-dead", "QT_QPA_PLATFORM=wayland"}
        << QStringLiteral("(rien ne s'est ouvert avec WAYLAND_DISPLAY=orvane-dead et "
                          "QT_QPA_PLATFORM=wayland)")
        << false;
    QTest::newRow("both, neither served")
        << QStringList{"DISPLAY=:65000", "WAYLAND_DISPLAY=orvane-dead"}
        << QStringLiteral("(rien ne s'est ouvert avec DISPLAY=:65000 et "
                          "WAYLAND_DISPLAY=orvane-dead)")
        << false;
}

// The built diary, started with no desktop or with only desktops that cannot be reached, says
// so in French, naming what it tried, and ends with status 1: a failure, not a crash (no
// abort, so no core dump).
void TestDesktopSession::programWithoutDesktop()
{
    QFETCH(QStringList, set);
    QFETCH(QString, why);
    QFETCH(bool, alone);

    // Where WAYLAND_DISPLAY leads: a socket that nobody listens on any more.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QVERIFY(makeDeadSocket(runtime.filePath(QStringLiteral("orvane-dead"))));
    QProcessEnvironment env = environmentWith(set);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(runtime.path());
    program.start(QStringLiteral(ORVANE_PROGRAM), {});
    QVERIFY2(program.waitForFinished(60000), "the diary did not end");
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString sentence = QStringLiteral("Orvane a besoin d'un bureau X11 ou Wayland pour "
                                            "ouvrir sa fenêtre, et aucun n'a été trouvé ") +
                             why + QStringLiteral(".\n");
    if (alone)
        QCOMPARE(said, sentence);
    else
        QVERIFY2(said.startsWith(sentence), qPrintable(said));
    QVERIFY2(!said.contains(QLatin1String("Reinstalling")), qPrintable(said));
}

// What Qt says while it opens a desktop that it then opens is said, not kept back.
void TestDesktopSession::programSaysWhatQtSaidWhileOpening()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env =
        environmentWith({"QT_QPA_PLATFORM=offscreen", "QT_STYLE_OVERRIDE=orvane-no-such-style"});
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(runtime.path());
    program.start(QStringLiteral(ORVANE_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += program.readAllStandardError()).contains("orvane-no-such-style"), 60000);
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    QVERIFY2(!said.contains("bureau"), said.constData());
}

QTEST_MAIN(TestDesktopSession)
#include "tst_desktopsession.moc"
