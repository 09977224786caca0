#include "fatmount.h"
#include "faultinjection.h"
#include "notewriter.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using Call = FaultInjection::Call;

// On a FAT stick through Debian 12's fusefat, which refuses accented names and loses both files
// when one is renamed onto such a name, a note with an accented name made by another system is
// written into, its new text kept whole beside it meanwhile. Whatever the new text's length, and
// whatever stops the look at whether the name can be made, the note ends up holding the new
// text alone, and nothing else is left on the stick.
class TestFatInPlace : public QObject
{
    Q_OBJECT

private slots:
    void savedOver_data();
    void savedOver();
};

void TestFatInPlace::savedOver_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("trialFails");
    // The note made elsewhere holds "faite ailleurs\r\n", 16 bytes.
    QTest::newRow("shorter") << QStringLiteral("remplacée") << false;
    // fusefat refuses to cut a file to the length it has already.
    QTest::newRow("as long") << QStringLiteral("FAITE AILLEURS\r\n") << false;
    QTest::newRow("longer") << QStringLiteral("faite ailleurs\r\npuis allongée ici") << false;
    // The trial of the note's name fails for want of room, not because the name is refused: it
    // proves nothing, and a rename onto the name would lose both files.
    QTest::newRow("name's trial fails") << QStringLiteral("remplacée") << true;
}

void TestFatInPlace::savedOver()
{
    QFETCH(QString, text);
    QFETCH(bool, trialFails);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString mount = folder.filePath(QStringLiteral("cle"));
    QVERIFY(QDir().mkdir(mount));
    const QString name = QStringLiteral("jeudi 24 décembre 2026.jnl");
    FatMount fat(folder.filePath(QStringLiteral("cle.img")), mount, {{name, "faite ailleurs\r\n"}});
    if (!fat.isMounted())
        QSKIP(qPrintable(QStringLiteral("no FAT file system can be mounted here: ") + fat.why()));
    const QString path = mount + u'/' + name;
    QCOMPARE(TestFiles::read(path), QByteArray("faite ailleurs\r\n"));

    FaultInjection::watch(QFile::encodeName(mount));
    // The first file made by name is the new text's own; the second is the trial of the name.
    if (trialFails)
        FaultInjection::fail(Call::OpenNamed, ENOSPC, 1);
    const SaveResult saved = SaveNote(path, text);
    const qsizetype pending = FaultInjection::pendingFaults();
    FaultInjection::reset();
    QCOMPARE(pending, 0);
    QVERIFY2(saved.saved, qPrintable(saved.reason));
    QCOMPARE(TestFiles::read(path), text.toUtf8());
    QCOMPARE(QDir(mount).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});
}

QTEST_MAIN(TestFatInPlace)
#include "tst_fatinplace.moc"
