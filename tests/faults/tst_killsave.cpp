#include "notewriter.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

// A save killed at any moment leaves the former note or the new one, whole, never a mix. The
// only other file it may leave is its own temporary file, under a hidden name that only the
// diary makes; the next saves remove nothing, so a user's file can never be taken for one.
class TestKillSave : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveLeavesAWholeNote();
};

void TestKillSave::killedSaveLeavesAWholeNote()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString note = folder.filePath(QStringLiteral("jeudi 24 décembre 2026.jnl"));
    // Long enough that a kill often lands inside the write; the short one within the long one's
    // length, so that a torn save would show.
    const QByteArray longText = QByteArray("une longue journée\r\n").repeated(4000);
    const QByteArray shortText = "court\r\n";
    QVERIFY(SaveNote(note, QString::fromUtf8(longText)).saved);

    constexpr int Kills = 250;
    QRandomGenerator *random = QRandomGenerator::global();
    int killedWith[2] = {0, 0};
    qsizetype leftovers = 0;
    const QRegularExpression ownTemporaryName(QStringLiteral("^\\.orvane-save-[a-z0-9]{6}$"));
    for (int kill = 0; kill < Kills; ++kill) {
        QProcess saver;
        saver.start(QStringLiteral(SAVELOOP),
                    {note, QString::fromUtf8(shortText), QString::fromUtf8(longText)});
        QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
        // Let it finish one or two saves, then a little more, so that the kill falls anywhere.
        const int saves = 1 + random->bounded(2);
        while (saver.peek(1 << 16).count('\n') < saves)
            QVERIFY2(saver.waitForReadyRead(), qPrintable(saver.readAllStandardError()));
        QThread::usleep(random->bounded(3000));
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished());
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        const QByteArray bytes = TestFiles::read(note).value_or("<unreadable>");
        QVERIFY2(bytes == shortText || bytes == longText,
                 qPrintable(QStringLiteral("kill %1 left %2 bytes").arg(kill).arg(bytes.size())));
        ++killedWith[bytes == longText ? 1 : 0];

        QVERIFY(SaveNote(note, QString::fromUtf8(longText)).saved);
        QStringList others =
            QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QVERIFY(others.removeOne(QFileInfo(note).fileName()));
        for (const QString &name : std::as_const(others))
            QVERIFY2(ownTemporaryName.match(name).hasMatch(), qPrintable(name));
        leftovers = others.size();
    }
    qInfo("%d kills left the short note, %d the long one; %lld left a temporary file",
          killedWith[0], killedWith[1], qlonglong(leftovers));
    // Kills fell on both sides of a save's end, or the test proved nothing.
    QVERIFY(killedWith[0] > 0 && killedWith[1] > 0);
}

QTEST_GUILESS_MAIN(TestKillSave)
#include "tst_killsave.moc"
