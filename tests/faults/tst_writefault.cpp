#include "formorvane.h"
#include "notenaming.h"
#include "recordingmessenger.h"
#include "textbox.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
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

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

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
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString note = NotePathFor(QDate::currentDate(), folder.path()).notePath;
    if (!stored.isEmpty()) {
        QFile file(note);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(stored), stored.size());
    }

    RecordingMessenger messenger;
    FormOrvane window(FixedFolder(folder.path()), messenger);
    auto *text1 = window.findChild<TextBox *>(QStringLiteral("Text1"));
    auto *btValider = window.findChild<QPushButton *>(QStringLiteral("BtValider"));
    QVERIFY(text1 && btValider);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::keyClick(text1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(text1,
                     QStringLiteral("une longue journee de travail, trop longue pour le disque"));
    const QString typed = text1->text();
    {
        const FileSizeLimit limit(16);
        QVERIFY(limit.isSet());
        QTest::mouseClick(btValider, Qt::LeftButton);
    }

    QCOMPARE(messenger.warnings.size(), 1);
    QVERIFY2(messenger.warnings.first().startsWith(
                 QStringLiteral("Impossible d'enregistrer le fichier ") + note),
             qPrintable(messenger.warnings.first()));
    QCOMPARE(text1->text(), typed);
    QVERIFY(btValider->isEnabled());
    QCOMPARE(fileBytes(note), stored.isEmpty() ? QByteArray("<absent>") : stored);
    const QStringList expectedFiles =
        stored.isEmpty() ? QStringList() : QStringList{QFileInfo(note).fileName()};
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), expectedFiles);

    // Once the disk takes writes again, the same click saves what was kept.
    QTest::mouseClick(btValider, Qt::LeftButton);
    QCOMPARE(messenger.warnings.size(), 1);
    const QByteArray ending = stored.isEmpty() ? QByteArray("\r\n") : QByteArray();
    QCOMPARE(fileBytes(note), typed.toUtf8() + ending);
}

QTEST_MAIN(TestWriteFault)
#include "tst_writefault.moc"
