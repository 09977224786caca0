#include "diary.h"
#include "notefolder.h"
#include "testdays.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// While it lives, no file of this process may grow beyond limit bytes: a write past it fails
// with EFBIG, as on a full disk, instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{limit, m_saved.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
    bool m_set = false;
};

} // namespace

// A save that the system cannot write to the end, through the window: the user is told, the
// note on disk is as it was, the typing stays in the box and can be saved once writing works.
class TestWriteFault : public QObject
{
    Q_OBJECT

private slots:
    void failedWriteKeepsEverything_data();
    void failedWriteKeepsEverything();
};

void TestWriteFault::failedWriteKeepsEverything_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("new note") << QByteArray();
    QTest::newRow("existing note") << QByteArray("hier\r\n");
}

void TestWriteFault::failedWriteKeepsEverything()
{
    QFETCH(QByteArray, stored);
    const NoteFolder folder;
    const QDate today = TestDays::usualDay();
    const QString note = folder.notePath(today);
    if (!stored.isEmpty())
        QVERIFY(folder.write(today, stored));
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diary.window));

    const QString typed =
        QStringLiteral("une longue journée de travail, trop longue pour le disque");
    diary.type(typed);
    const QString shown = diary.box()->toPlainText();
    {
        const FileSizeLimit limit(16);
        QVERIFY(limit.isSet());
        diary.click("BtValider");
    }

    QCOMPARE(diary.messenger.warnings.size(), 1);
    QVERIFY2(diary.messenger.warnings.first().startsWith(
                 QStringLiteral("Impossible d'enregistrer le fichier ") + note),
             qPrintable(diary.messenger.warnings.first()));
    QCOMPARE(diary.box()->toPlainText(), shown);
    QVERIFY(diary.pendingEdit());
    QCOMPARE(folder.read(today), stored.isEmpty() ? std::nullopt : std::optional(stored));
    QCOMPARE(folder.names(),
             stored.isEmpty() ? QStringList() : QStringList{QFileInfo(note).fileName()});

    // Once the disk takes writes again, the same click saves what was kept.
    diary.click("BtValider");
    QCOMPARE(diary.messenger.warnings.size(), 1);
    const QByteArray ending = stored.isEmpty() ? QByteArray("\r\n") : QByteArray();
    QCOMPARE(folder.read(today), stored + typed.toUtf8() + ending);
}

QTEST_MAIN(TestWriteFault)
#include "tst_writefault.moc"
