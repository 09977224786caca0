#include "faultinjection.h"
#include "notestamp.h"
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

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

Q_DECLARE_METATYPE(FaultInjection::Call)
Q_DECLARE_METATYPE(NoteCoding)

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
    void largestOfEachShape_data();
    void largestOfEachShape();
    void shortRead_data();
    void shortRead();
    void changedWhileRead_data();
    void changedWhileRead();
    void stampOfTheFileRead();
    void readError_data();
    void readError();
};

namespace {

// Puts something that is not a readable note at path; false when it could not.
using MakeEntry = std::function<bool(const QString &)>;

const QString Warning = QStringLiteral("Impossible de lire le fichier ");

// The longest start of note that the limits take.
QByteArray largestFitting(QByteArray note)
{
    qsizetype fits = 0;
    qsizetype refused = note.size() + 1;
    while (refused - fits > 1) {
        const qsizetype middle = fits + (refused - fits) / 2;
        (NoteShape::of(QByteArrayView(note).first(middle)).fits() ? fits : refused) = middle;
    }
    note.truncate(fits);
    return note;
}

} // namespace

void TestReadFile::content_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<NoteCoding>("coding");
    const NoteCoding windows = NoteCoding::Windows1252;
    QTest::newRow("empty file") << QByteArray() << QString() << NoteCoding::Utf8;
    QTest::newRow("abc CR LF") << QByteArray("abc\r\n") << QStringLiteral("abc\r\n")
                               << NoteCoding::Utf8;
    QTest::newRow("lone LF and CR")
        << QByteArray("a\nb\rc") << QStringLiteral("a\nb\rc") << NoteCoding::Utf8;
    QTest::newRow("NUL") << QByteArray("a\0\0b", 4) << QStringView(u"a\0\0b", 4).toString()
                         << NoteCoding::Utf8;
    QTest::newRow("French") << QByteArray("\xC3\xA9t\xC3\xA9\r\n") << QStringLiteral("été\r\n")
                            << NoteCoding::Utf8;
    QTest::newRow("Windows-1252 note")
        << QByteArray("caf\xE9 \x80\r\n") << QStringLiteral("café €\r\n") << windows;
    QTest::newRow("UTF-8 note with a stray byte")
        << QByteArray("\xC3\xA9t\xC3\xA9 caf\xE9\r\n")
        << QStringLiteral("été caf") + QChar(0xDCE9) + QStringLiteral("\r\n") << NoteCoding::Utf8;
    QTest::newRow("only spaces") << QByteArray(3000, ' ') << QString(3000, u' ')
                                 << NoteCoding::Utf8;
    QTest::newRow("one mebibyte") << QByteArray(1 << 20, 'x') << QString(1 << 20, u'x')
                                  << NoteCoding::Utf8;
}

void TestReadFile::content()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(NoteCoding, coding);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("jeudi 24 décembre 2026.jnl"));
    QVERIFY(TestFiles::write(path, bytes));

    RecordingMessenger messenger;
    NoteRead read;
    QCOMPARE(ReadFileText(path, messenger, &read), std::optional<QString>(text));
    QCOMPARE(read.coding, coding);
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

// A note larger than the size limit is refused with the warning, before any buffer is made for
// it.
void TestReadFile::tooLarge_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("one byte more") << MaximumNoteSize + 1;
    QTest::newRow("2 GiB") << (qint64(1) << 31);
    QTest::newRow("4 GiB and 3 bytes") << (qint64(1) << 32) + 3;
}

void TestReadFile::tooLarge()
{
    QFETCH(qint64, size);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("jeudi 24 décembre 2026.jnl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size)); // sparse: takes no room on disk
    file.close();

    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    RecordingMessenger messenger;
    NoteRead read;
    const std::optional<QString> text = ReadFileText(path, messenger, &read);
    QCOMPARE(text, std::nullopt);
    QVERIFY2(read.problem.contains(QStringLiteral("trop grande")), qPrintable(read.problem));
    QCOMPARE(messenger.warnings, QStringList{Warning + path});
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    // Peak memory in KiB: a buffer for the file would add at least its size to it.
    QVERIFY2(
        after.ru_maxrss - before.ru_maxrss < 16 * 1024,
        qPrintable(
            QStringLiteral("peak memory grew by %1 KiB").arg(after.ru_maxrss - before.ru_maxrss)));
}

// The largest note of each shape is the one the README names, to its rounding, and is read
// whole; one byte more is refused with the warning and a reason that names the limits, whose cost
// lies in the lines as much as in the bytes.
void TestReadFile::largestOfEachShape_data()
{
    // Repeated up to 64 MiB; a longer one is the whole note.
    QTest::addColumn<QByteArray>("line");
    // What the README counts of the largest note: its lines, or its bytes.
    QTest::addColumn<bool>("inLines");
    QTest::addColumn<qint64>("figure");
    // The README rounds the figure to this.
    QTest::addColumn<qint64>("rounding");
    QTest::newRow("empty lines") << QByteArray("\r\n") << true << qint64(550'000) << qint64(10'000);
    QTest::newRow("short lines") << QByteArray("abcdefgh\r\n") << true << qint64(520'000)
                                 << qint64(10'000);
    QTest::newRow("one line") << QByteArray("x") << false << qint64(2'900'000) << qint64(100'000);
    // Lines of 63 bytes, as the French prose of the benchmarks.
    QTest::newRow("ordinary lines") << QByteArray("Une journ\xc3\xa9"
                                                  "e ordinaire, cont\xc3\xa9"
                                                  "e ligne apr\xc3\xa8s ligne, sans fin.\r\n")
                                    << false << qint64(23'000'000) << qint64(1'000'000);
    // Control characters on one line take the box several times as long as letters: fewer of
    // them are taken.
    QTest::newRow("one line of NUL bytes")
        << QByteArray(1, '\0') << false << qint64(800'000) << qint64(100'000);
    QTest::newRow("one line of control bytes")
        << QByteArray("\x01\x1b") << false << qint64(800'000) << qint64(100'000);
    QTest::newRow("one line of tabs")
        << QByteArray("\t") << false << qint64(800'000) << qint64(100'000);
    // The last line that the box shows at once costs as the first.
    QTest::newRow("tabs on the sixteenth line")
        << QByteArray("\r\n").repeated(15) + QByteArray(MaximumNoteSize, '\t') << false
        << qint64(800'000) << qint64(100'000);
}

void TestReadFile::largestOfEachShape()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, inLines);
    QFETCH(qint64, figure);
    QFETCH(qint64, rounding);
    const QByteArray candidate = line.repeated(qMax<qsizetype>(1, MaximumNoteSize / line.size()));
    const QByteArray largest = largestFitting(candidate);
    const qint64 measured = inLines ? largest.count('\n') : largest.size();
    QVERIFY2(qAbs(measured - figure) <= rounding / 2,
             qPrintable(QStringLiteral("%1 %2").arg(measured).arg(inLines ? "lines" : "bytes")));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("jeudi 24 décembre 2026.jnl"));

    QVERIFY(TestFiles::write(path, largest));
    RecordingMessenger messenger;
    const std::optional<QString> text = ReadFileText(path, messenger);
    QCOMPARE(messenger.warnings, QStringList());
    QVERIFY(text.has_value());
    QCOMPARE(text->size(), QString::fromUtf8(largest).size());

    QVERIFY(TestFiles::write(path, candidate.first(largest.size() + 1)));
    NoteRead read;
    QCOMPARE(ReadFileText(path, messenger, &read), std::nullopt);
    QCOMPARE(messenger.warnings, QStringList{Warning + path});
    QVERIFY2(read.problem.contains(QStringLiteral("trop grande")) &&
                 read.problem.contains(QStringLiteral("64 Mio")) &&
                 !read.problem.contains(QStringLiteral("de nouveau")),
             qPrintable(read.problem));
}

// A file that delivers fewer bytes than its size said, at every try, is refused: its missing
// tail is never made up.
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
    QCOMPARE(text, std::nullopt);
    QCOMPARE(messenger.warnings, QStringList{Warning + path});
}

// Another program changes the note while it is read: the text is what the file holds once it
// holds still, never a mix nor a made-up tail; a file that never holds still is refused.
void TestReadFile::changedWhileRead_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("times");
    QTest::addColumn<std::optional<QByteArray>>("result");
    const QByteArray old = QByteArray("abcdefghij").repeated(10);
    QTest::newRow("shrinks") << QStringLiteral("shrink") << 1 << std::optional(old.first(40));
    QTest::newRow("grows") << QStringLiteral("grow") << 1 << std::optional(old + "ajout\r\n");
    QTest::newRow("replaced") << QStringLiteral("replace") << 1
                              << std::optional(QByteArray("une autre note"));
    // Only the file's identity tells it from the one being read.
    QTest::newRow("replaced by a file of the same size and time")
        << QStringLiteral("replace in kind") << 1 << std::optional(old.toUpper());
    QTest::newRow("grows at every read")
        << QStringLiteral("grow") << 1000 << std::optional<QByteArray>();
}

void TestReadFile::changedWhileRead()
{
    QFETCH(QString, change);
    QFETCH(int, times);
    QFETCH(std::optional<QByteArray>, result);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("jeudi 24 décembre 2026.jnl"));
    QVERIFY(TestFiles::write(path, QByteArray("abcdefghij").repeated(10)));

    FaultInjection::watch(QFile::encodeName(folder.path()));
    int done = 0;
    FaultInjection::beforeRead([&] {
        if (done++ >= times)
            return;
        QFile file(path);
        if (change == QStringLiteral("shrink")) {
            file.resize(40);
        } else if (change == QStringLiteral("grow")) {
            if (file.open(QIODevice::Append))
                file.write(done == 1 ? "ajout\r\n" : "+");
        } else if (change == QStringLiteral("replace in kind")) {
            const QString other = folder.filePath(QStringLiteral("autre"));
            TestFiles::write(other, QByteArray("abcdefghij").repeated(10).toUpper());
            struct stat shown = {};
            ::stat(QFile::encodeName(path).constData(), &shown);
            const struct timespec times[] = {shown.st_atim, shown.st_mtim};
            ::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0);
            ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData());
        } else {
            const QString other = folder.filePath(QStringLiteral("autre"));
            TestFiles::write(other, "une autre note");
            ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData());
        }
    });
    RecordingMessenger messenger;
    NoteRead read;
    const std::optional<QString> text = ReadFileText(path, messenger, &read);
    FaultInjection::reset();
    QVERIFY(done > 0);
    if (!result) {
        QCOMPARE(text, std::nullopt);
        QCOMPARE(messenger.warnings, QStringList{Warning + path});
        return;
    }
    QCOMPARE(messenger.warnings, QStringList());
    QCOMPARE(text, QString::fromLatin1(*result));
    QCOMPARE(read.stamp, readNoteStamp(path));
}

// The stamp stands for the bytes read: it matches the note as long as they are the same, whatever
// its times, and no longer once they change, whatever its times.
void TestReadFile::stampOfTheFileRead()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("jeudi 24 décembre 2026.jnl"));
    QVERIFY(TestFiles::write(path, "abc\r\n"));
    RecordingMessenger messenger;
    NoteRead read;
    QVERIFY(ReadFileText(path, messenger, &read));
    QVERIFY(read.stamp.isNote());
    QCOMPARE(read.stamp, readNoteStamp(path));
    QCOMPARE(read.stamp, NoteStamp::ofBytes("abc\r\n"));
    QVERIFY(read.problem.isEmpty());
    // A look that reads nothing knows no bytes.
    QVERIFY(read.stamp != NoteStamp::current(path));

    // The same bytes in another file, a day later.
    const QDateTime time = QFileInfo(path).lastModified();
    QFile::remove(path);
    QVERIFY(TestFiles::write(path, "abc\r\n"));
    QFile note(path);
    QVERIFY(note.open(QIODevice::ReadWrite));
    QVERIFY(note.setFileTime(time.addDays(1), QFileDevice::FileModificationTime));
    QCOMPARE(read.stamp, readNoteStamp(path));
    // Other bytes of the same size, the time put back.
    QVERIFY(note.write("abd") == 3 && note.flush());
    QVERIFY(note.setFileTime(time, QFileDevice::FileModificationTime));
    note.close();
    QCOMPARE(QFileInfo(path).lastModified(), time);
    QVERIFY(read.stamp != readNoteStamp(path));
    QVERIFY(QFile::remove(path));
    QCOMPARE(readNoteStamp(path), NoteStamp::noNote());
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
