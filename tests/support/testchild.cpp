#include "testchild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Set in every child, so that it runs the case instead of starting another child.
constexpr char ChildVariable[] = "ORVANE_TEST_CHILD";

constexpr QFileDevice::Permissions WorldReadable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

QString caseName()
{
    return QString::fromLatin1(QTest::currentTestFunction()) + u'(' +
           QString::fromUtf8(QTest::currentDataTag()) + u')';
}

// The argument that makes Qt Test run the current function with the current data row only.
QString caseArgument()
{
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    return tag.isEmpty() ? function : function + u':' + tag;
}

// Runs program with arguments, then the case; fails the case unless the child passed it.
void runChild(const QString &program, QStringList arguments, QProcessEnvironment environment,
              const QString &workingDirectory)
{
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    // Widgets in a child never need a screen, even when this suite was started by hand.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    arguments << caseArgument();

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(workingDirectory);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    if (!child.waitForStarted()) {
        QTest::qFail(
            qPrintable(QStringLiteral("cannot start %1: %2").arg(program, child.errorString())),
            __FILE__, __LINE__);
        return;
    }
    child.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(child.readAll());

    // A child that skipped the case, or never reached it, prints no PASS line for it.
    const QString passed = QStringLiteral("PASS   : ") +
                           QString::fromLatin1(QTest::testObject()->metaObject()->className()) +
                           QStringLiteral("::") + caseName();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        !output.contains(passed)) {
        QTest::qFail(qPrintable(QStringLiteral("the case failed in its child process:\n") + output),
                     __FILE__, __LINE__);
    }
}

} // namespace

namespace TestChild {

bool runAsOrdinaryUser()
{
    if (::geteuid() != 0)
        return false;

    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/orvane-child-XXXXXX"));
    const QString executable =
        folder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!folder.isValid() || !QFile::setPermissions(folder.path(), WorldReadable) ||
        !QFile::copy(QCoreApplication::applicationFilePath(), executable) ||
        !QFile::setPermissions(executable, WorldReadable)) {
        QTest::qFail("cannot copy the test executable for uid 65534", __FILE__, __LINE__);
        return true;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    runChild(QStringLiteral("setpriv"),
             {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
              QStringLiteral("--clear-groups"), executable},
             environment, folder.path());
    return true;
}

bool runWithEnvironment(const QProcessEnvironment &changes)
{
    if (qEnvironmentVariableIsSet(ChildVariable))
        return false;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : changes.keys())
        environment.insert(name, changes.value(name));
    runChild(QCoreApplication::applicationFilePath(), {}, environment, QDir::currentPath());
    return true;
}

} // namespace TestChild
