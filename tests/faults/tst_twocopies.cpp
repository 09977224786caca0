#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

// Two copies of the diary on the same folder (the menu entry started twice) saving and erasing
// the same day: each save succeeds or says why, a reader only ever finds a whole note, and the
// note never shows a mode other than its own, not even for a moment.
class TestTwoCopies : public QObject
{
    Q_OBJECT

private slots:
    void savingAndErasingTogether();
};

void TestTwoCopies::savingAndErasingTogether()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString note = folder.filePath(QStringLiteral("jeudi 24 décembre 2026.jnl"));
    // Of different lengths, so that a mix of the two would show.
    const QByteArray first = QByteArray("première copie ").repeated(400);
    const QByteArray second = QByteArray("seconde ").repeated(150);
    const QList<QByteArray> wholeNotes = {first, first + "\r\n", second, second + "\r\n"};

    constexpr int Milliseconds = 3000;
    QProcess copies[2];
    copies[0].start(QStringLiteral(BUSYCOPY),
                    {note, QString::fromUtf8(first), QString::number(Milliseconds)});
    copies[1].start(QStringLiteral(BUSYCOPY),
                    {note, QString::fromUtf8(second), QString::number(Milliseconds)});
    for (QProcess &copy : copies)
        QVERIFY2(copy.waitForStarted(), qPrintable(copy.errorString()));

    const QRegularExpression ownTemporaryName(QStringLiteral("^\\.orvane-save-[a-z0-9]{6}$"));
    int reads = 0;
    int found = 0;
    while (copies[0].state() != QProcess::NotRunning || copies[1].state() != QProcess::NotRunning) {
        ++reads;
        if (const mode_t mode = TestFiles::mode(note)) {
            QCOMPARE(mode & 07777, mode_t(0600));
            QVERIFY(S_ISREG(mode));
        }
        if (const std::optional<QByteArray> bytes = TestFiles::read(note)) {
            ++found;
            QVERIFY2(wholeNotes.contains(*bytes),
                     qPrintable(QStringLiteral("a note of %1 bytes").arg(bytes->size())));
        }
        if (reads % 16 == 0) {
            const QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
            for (const QString &name : names) {
                QVERIFY2(name == QFileInfo(note).fileName() ||
                             ownTemporaryName.match(name).hasMatch(),
                         qPrintable(name));
            }
        }
        copies[0].waitForFinished(0);
        copies[1].waitForFinished(0);
    }

    // The only failures two copies can meet: a new note that the other copy made first, and a
    // note that the other copy replaced at once, so that the text saved is not in it.
    const QStringList expectedFailures = {
        QStringLiteral("Une note de ce jour vient d'être créée par un autre programme ; elle est "
                       "laissée telle quelle."),
        QStringLiteral("Le fichier qui porte maintenant le nom de la note n'est pas celui que le "
                       "journal vient d'écrire"),
    };
    for (QProcess &copy : copies) {
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
        QStringList lines = QString::fromUtf8(copy.readAllStandardOutput()).split(u'\n');
        lines.removeAll(QString());
        QVERIFY(!lines.isEmpty() && lines.last().startsWith(QStringLiteral("done ")));
        qInfo("%s; %lld failures, %d reads, %d found a note", qPrintable(lines.takeLast()),
              qlonglong(lines.size()), reads, found);
        lines.removeIf([&expectedFailures](const QString &line) {
            return std::any_of(expectedFailures.begin(), expectedFailures.end(),
                               [&line](const QString &cause) { return line.startsWith(cause); });
        });
        QCOMPARE(lines, QStringList());
    }
    QVERIFY(found > 0);
}

QTEST_GUILESS_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
