#include "fatmount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// What happens to the program's folder while the program runs; answers the folder where the
// notes must now be found, or an empty path when there is none.
using Change = std::function<QString(const QString &folder, const QString &program)>;

// Installs the program again as an installer does: a new file renamed over the old one.
bool replaceExecutable(const QString &program)
{
    const QString fresh = program + QStringLiteral(".new");
    return QFile::copy(QStringLiteral(PROBE), fresh) &&
           ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(program).constData()) ==
               0;
}

} // namespace

Q_DECLARE_METATYPE(Change)

// The note folder is the folder that held the running program, wherever it goes and whatever
// becomes of the program's file; a folder gone, or another at its path, is no note folder.
class TestProgramFolder : public QObject
{
    Q_OBJECT

private slots:
    void followsTheFolder_data();
    void followsTheFolder();
    void stickPutBack_data();
    void stickPutBack();
};

namespace {

// The program copied into folder, started, and asked where its notes are.
class Probe
{
public:
    explicit Probe(const QString &program)
    {
        m_process.start(program, {});
        m_process.waitForStarted(30000);
    }
    ~Probe()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;

    QString look()
    {
        m_process.write("look\n");
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return QStringLiteral("no answer");
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

private:
    QProcess m_process;
};

} // namespace

void TestProgramFolder::followsTheFolder_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("nothing") << Change(
        [](const QString &folder, const QString &) { return folder; });
    QTest::newRow("program installed again")
        << Change([](const QString &folder, const QString &program) {
               return replaceExecutable(program) && replaceExecutable(program) ? folder : QString();
           });
    QTest::newRow("program removed") << Change([](const QString &folder, const QString &program) {
        return QFile::remove(program) ? folder : QString();
    });
    QTest::newRow("folder renamed") << Change([](const QString &folder, const QString &) {
        const QString renamed = folder + QStringLiteral("-renommé");
        return QDir().rename(folder, renamed) ? renamed : QString();
    });
    QTest::newRow("folder renamed, program installed again")
        << Change([](const QString &folder, const QString &program) {
               const QString renamed = folder + QStringLiteral("-renommé");
               return replaceExecutable(program) && QDir().rename(folder, renamed) ? renamed
                                                                                   : QString();
           });
    QTest::newRow("folder removed") << Change([](const QString &folder, const QString &) {
        QDir(folder).removeRecursively();
        return QString();
    });
    QTest::newRow("folder back at its path") << Change([](const QString &folder, const QString &) {
        // As a network folder mounted again: the same files, times and all, in another folder
        // at the same path.
        const QString copy = folder + QStringLiteral("-copie");
        return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), folder, copy}) == 0 &&
                       QDir(folder).removeRecursively() && QDir().rename(copy, folder)
                   ? folder
                   : QString();
    });
    QTest::newRow("another folder at its path")
        << Change([](const QString &folder, const QString &program) {
               // The old folder and everything in it go; a new one of the same name takes its
               // place, with a program of the same name copied afresh.
               const QString old = folder + QStringLiteral("-ancien");
               QDir().rename(folder, old);
               QDir(old).removeRecursively();
               QDir().mkdir(folder);
               QFile::copy(QStringLiteral(PROBE), program);
               return QString();
           });
}

void TestProgramFolder::followsTheFolder()
{
    QFETCH(Change, change);
    QTemporaryDir base;
    const QString folder = QDir(base.path()).canonicalPath() + QStringLiteral("/Orvane");
    const QString program = folder + QStringLiteral("/orvane");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QFile::copy(QStringLiteral(PROBE), program));

    QProcess diary;
    diary.start(program, {});
    QVERIFY(diary.waitForStarted(30000));
    const auto look = [&diary]() -> QString {
        diary.write("look\n");
        while (!diary.canReadLine()) {
            if (!diary.waitForReadyRead(30000))
                return QStringLiteral("no answer");
        }
        return QString::fromUtf8(diary.readLine()).trimmed();
    };
    QCOMPARE(look(), QStringLiteral("found ") + folder);

    const QString expected = change(folder, program);
    const QString answer = look();
    if (expected.isEmpty()) {
        QVERIFY2(answer.startsWith(QStringLiteral("lost Le dossier du programme est introuvable")),
                 qPrintable(answer));
    } else {
        QCOMPARE(answer, QStringLiteral("found ") + expected);
    }
    diary.closeWriteChannel();
    QVERIFY(diary.waitForFinished(30000));
    QCOMPARE(diary.exitCode(), 0);
}

void TestProgramFolder::stickPutBack_data()
{
    QTest::addColumn<bool>("sameStick");
    QTest::newRow("the same stick") << true;
    QTest::newRow("another stick with another program") << false;
}

// The program runs from a FAT stick that is pulled out, then put back at the same place after
// another stick took its device meanwhile: the same stick's folder is the notes' folder again,
// without a restart. Another stick there, holding another program of the same name, is not.
void TestProgramFolder::stickPutBack()
{
    QFETCH(bool, sameStick);
    QTemporaryDir base;
    const QDir top(base.path());
    QVERIFY(top.mkdir(QStringLiteral("cle")) && top.mkdir(QStringLiteral("autre")));
    const QString mountPoint = QDir(top.filePath(QStringLiteral("cle"))).canonicalPath();
    FatMount stick(top.filePath(QStringLiteral("cle.img")), mountPoint);
    if (!stick.isMounted())
        QSKIP(qPrintable(stick.why()));
    const QString folder = mountPoint + QStringLiteral("/Orvane");
    const QString program = folder + QStringLiteral("/orvane");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QFile::copy(QStringLiteral(PROBE), program));

    Probe diary(program);
    QCOMPARE(diary.look(), QStringLiteral("found ") + folder);
    QVERIFY2(stick.unmount(), qPrintable(stick.why()));
    QVERIFY(diary.look().startsWith(QStringLiteral("lost ")));
    FatMount other(top.filePath(QStringLiteral("autre.img")),
                   sameStick ? top.filePath(QStringLiteral("autre")) : mountPoint);
    QVERIFY2(other.isMounted(), qPrintable(other.why()));
    if (sameStick) {
        QVERIFY2(stick.mount(), qPrintable(stick.why()));
        QCOMPARE(diary.look(), QStringLiteral("found ") + folder);
        return;
    }
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    const QString answer = diary.look();
    QVERIFY2(answer.startsWith(QStringLiteral("lost Le dossier du programme est introuvable")),
             qPrintable(answer));
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
