#include "faultinjection.h"
#include "permissionsguard.h"
#include "readfile.h"
#include "recordingmessenger.h"
#include "testchild.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

Q_DECLARE_METATYPE(FaultInjection::Call)

class TestReadFile : public QObject
{
    Q_OBJECT

private slots:
    void content_data();
    void content();
    void unreadable_data();
    void unreadable();
    void folderThatCannotBeListed();
    void tooLarge_data();
    void tooLarge();
    void shortRead_data();
    void shortRead();
    void readError_data();
    void readError();
};

namespace {

// Puts something that is not a readable note at path; false when it could not.
using MakeEntry = std::function<bool(const QString &)>;

const QString Warning = QStringLiteral("Impossible de lire le fichier ");

} // namespace

void TestReadFile::content_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("abc CR LF") << QByteArray("abc\r\n") << QStringLiteral("abc\r\n");
    QTest::newRow("lone LF and CR") << QByteArray("a\nb\rc") << QStringLiteral("a\nb\rc");
    QTest::newRow("NUL") << QByteArray("a\0\0b", 4) << QStringView(u"a\0\0b", 4).toString();
    QTest::newRow("French") << QByteArray("\xC3\xA9t\xC3\xA9\r\n") << QStringLiteral("été\r\n");
    QTest::newRow("Latin-1 note") << QByteArray("caf\xE9\r\n")
                                  << QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral("\r\n");
    QTest::newRow("only spaces") << QByteArray(3000, ' ') << QString(3000, u' ');
    QTest::newRow("one mebibyte") << QByteArray(1 << 20, 'x') << QString(1 << 20, u'x');
}

void TestReadFile::content()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("jeudi 24 décembre 2026.jnl"));
    QVERIFY(TestFiles::write(path, bytes));

    RecordingMessenger messenger;
    QCOMPARE(ReadFileText(path, messenger), std::optional<QString>(text));
    QCOMPARE(messenger.warnings, QStringList());
}

// Each way a note can fail to open gives one warning naming its path, and empty text. None may
// block: a FIFO without a writer would hang a plain open for reading.
void TestReadFile::unreadable_data()
{
    QTest::addColumn<MakeEntry>("make");
    QTest::newRow("missing") << MakeEntry([](const QString &) { return true; });
    QTest::newRow("no read permission") << MakeEntry([](const QString &path) {
        return TestFiles::write(path, "secret\r\n") &&
               QFile::setPermissions(path, QFileDevice::WriteOwner);
    });
    QTest::newRow("directory") << MakeEntry([](const QString &path) { return QDir().mkdir(path); });
    QTest::newRow("FIFO") << MakeEntry(
        [](const QString &path) { return TestFiles::makeFifo(path); });
    QTest::newRow("link to an endless device") << MakeEntry(
        [](const QString &path) { return QFile::link(QStringLiteral("/dev/zero"), path); });
    QTest::newRow("folder without search permission") << MakeEntry([](const QString &path) {
        return TestFiles::write(path, "x") &&
               QFile::setPermissions(QFileInfo(path).path(), QFileDevice::WriteOwner);
    });
}

void TestReadFile::unreadable()
{
    // Permission bits bind an ordinary user only.
    if (TestChild::runAsOrdinaryUser())
        return;
    QFETCH(MakeEntry, make);
    QTemporaryDir folder;
    const QString notes = folder.filePath(QStringLiteral("notes"));
    QVERIFY(QDir().mkdir(notes));
    const PermissionsGuard guard(notes);
    const QString path = notes + QStringLiteral("/jeudi 24 décembre 2026.jnl");
    QVERIFY(make(path));

    RecordingMessenger messenger;
    QCOMPARE(ReadFileText(path, messenger), std::nullopt);
    QCOMPARE(messenger.warnings, QStringList{Warning + path});
}

// A note larger than the box can show in a few seconds is refused with the warning, before any
// buffer is made for it; one of the largest size allowed is read whole.
// A note in a folder that its user may enter but not list is read as any other.
void TestReadFile::folderThatCannotBeListed()
{
    if (TestChild::runAsOrdinaryUser())
        return;
    QTemporaryDir folder;
    const QString notes = folder.filePath(QStringLiteral("notes"));
    QVERIFY(QDir().mkdir(notes));
    const QString path = notes + QStringLiteral("/jeudi 24 décembre 2026.jnl");
    QVERIFY(TestFiles::write(path, "abc\r\n"));
    const PermissionsGuard guard(notes);
    QVERIFY(QFile::setPermissions(notes, QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    RecordingMessenger messenger;
    QCOMPARE(ReadFileText(path, messenger), std::optional<QString>(QStringLiteral("abc\r\n")));
    QCOMPARE(messenger.warnings, QStringList());
}

void TestReadFile::tooLarge_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("refused");
    QTest::newRow("the largest note") << MaximumNoteSize << false;
    QTest::newRow("one byte more") << MaximumNoteSize + 1 << true;
    QTest::newRow("2 GiB") << (qint64(1) << 31) << true;
    QTest::newRow("4 GiB and 3 bytes") << (qint64(1) << 32) + 3 << true;
}

void TestReadFile::tooLarge()
{
    QFETCH(qint64, size);
    QFETCH(bool, refused);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("jeudi 24 décembre 2026.jnl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size)); // sparse: takes no room on disk
    file.close();

    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    RecordingMessenger messenger;
    const std::optional<QString> text = ReadFileText(path, messenger);
    if (!refused) {
        QCOMPARE(messenger.warnings, QStringList());
        QCOMPARE(text.value_or(QString()).size(), size);
        return;
    }
    QCOMPARE(text, std::nullopt);
    QCOMPARE(messenger.warnings, QStringList{Warning + path});
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    // Peak memory in KiB: a buffer for the file would add at least its size to it.
    QVERIFY2(
        after.ru_maxrss - before.ru_maxrss < 16 * 1024,
        qPrintable(
            QStringLiteral("peak memory grew by %1 KiB").arg(after.ru_maxrss - before.ru_maxrss)));
}

// A file that delivers fewer bytes than its size said (it shrank while being read) reads as
// text of the announced size whose missing tail is spaces; a read error is no short file, and
// refuses the whole note.
void TestReadFile::shortRead_data()
{
    QTest::addColumn<qint64>("delivered");
    QTest::newRow("nothing") << qint64(0);
    QTest::newRow("part") << qint64(40);
    QTest::newRow("all but one byte") << qint64(99);
}

void TestReadFile::shortRead()
{
    QFETCH(qint64, delivered);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("jeudi 24 décembre 2026.jnl"));
    const QByteArray bytes = QByteArray("abcdefghij").repeated(10);
    QVERIFY(TestFiles::write(path, bytes));

    FaultInjection::watch(QFile::encodeName(folder.path()));
    FaultInjection::truncateReads(delivered);
    RecordingMessenger messenger;
    const std::optional<QString> text = ReadFileText(path, messenger);
    FaultInjection::reset();
    QCOMPARE(messenger.warnings, QStringList());
    QCOMPARE(text,
             QString::fromLatin1(bytes.first(delivered)) + QString(bytes.size() - delivered, u' '));
}

// A read that fails, or a look at the note's name that fails, is never taken for a short note.
void TestReadFile::readError_data()
{
    QTest::addColumn<FaultInjection::Call>("call");
    QTest::newRow("read") << FaultInjection::Call::Read;
    QTest::newRow("look at the name") << FaultInjection::Call::LookUp;
}

void TestReadFile::readError()
{
    QFETCH(FaultInjection::Call, call);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("jeudi 24 décembre 2026.jnl"));
    QVERIFY(TestFiles::write(path, "abc\r\n"));

    FaultInjection::watch(QFile::encodeName(folder.path()));
    FaultInjection::fail(call, EIO);
    RecordingMessenger messenger;
    const std::optional<QString> text = ReadFileText(path, messenger);
    const qsizetype pending = FaultInjection::pendingFaults();
    FaultInjection::reset();
    QCOMPARE(pending, 0);
    QCOMPARE(text, std::nullopt);
    QCOMPARE(messenger.warnings, QStringList{Warning + path});
}

QTEST_GUILESS_MAIN(TestReadFile)
#include "tst_readfile.moc"
