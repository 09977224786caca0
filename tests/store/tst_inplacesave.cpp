#include "faultinjection.h"
#include "interruptedsave.h"
#include "notewriter.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using Call = FaultInjection::Call;

// On a file system whose rename never replaces a file (Debian 13's fusefat), a save writes into
// the note itself; the note is read back after, since such a file system may not keep what it
// was given either.
class TestInPlaceSave : public QObject
{
    Q_OBJECT

private slots:
    void readBackDiffers_data();
    void readBackDiffers();
};

namespace {

const QString NoteName = QStringLiteral("jeudi 24 décembre 2026.jnl");
const QByteArray OldNote = "le matin\r\n";
const QByteArray NewNote = "le matin\r\npuis le soir\r\n";

} // namespace

void TestInPlaceSave::readBackDiffers_data()
{
    QTest::addColumn<QByteArray>("found");
    QTest::newRow("a byte changed") << QByteArray("le matin\r\npuis le soiR\r\n");
    QTest::newRow("cut short") << NewNote.first(12);
    QTest::newRow("the old note still") << OldNote;
}

// What is read back differs from what was written: the save says that it failed, and the new
// text waits whole under the note's hidden name.
void TestInPlaceSave::readBackDiffers()
{
    QFETCH(QByteArray, found);
    QTemporaryDir folder;
    const QString note = folder.filePath(NoteName);
    QVERIFY(TestFiles::write(note, OldNote));

    FaultInjection::watch(QFile::encodeName(folder.path()));
    FaultInjection::failAlways(Call::Rename, EEXIST);
    // The disk keeps other bytes than the note was given, as soon as it holds them.
    FaultInjection::beforeRead([&] {
        if (TestFiles::read(note) == NewNote)
            TestFiles::write(note, found);
    });
    const SaveResult result = SaveNote(note, QString::fromUtf8(NewNote));
    FaultInjection::reset();

    QVERIFY(!result.saved);
    const QString hidden = QString::fromUtf8(interruptedSaveName(QFile::encodeName(NoteName)));
    QVERIFY2(result.reason.contains(hidden), qPrintable(result.reason));
    QCOMPARE(TestFiles::read(folder.filePath(hidden)), std::optional(NewNote));
    QCOMPARE(TestFiles::read(note), std::optional(found));
}

QTEST_GUILESS_MAIN(TestInPlaceSave)
#include "tst_inplacesave.moc"
