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
};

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
    QTest::newRow("another folder at its path")
        << Change([](const QString &folder, const QString &program) {
               // The old folder and everything in it go; a new one of the same name takes its
               // place, with a program of the same name.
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

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
