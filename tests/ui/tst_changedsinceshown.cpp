#include "diary.h"
#include "messageboxmessenger.h"
#include "notefolder.h"
#include "testdays.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

const QDate Today = TestDays::usualDay();

// What another program does to the note at path.
using Change = std::function<bool(const QString &path)>;

bool setModified(QFile &file, const QDateTime &time)
{
    return file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

Q_DECLARE_METATYPE(Change)

// Another copy of the diary, or another program, changes the note while a window shows it: the
// window does not replace or erase it without the user's word, and loses no typing.
class TestChangedSinceShown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoCopies_data();
    void twoCopies();
    void lineAppendedByAnotherProgram_data();
    void lineAppendedByAnotherProgram();
    void eraseAfterAnotherProgram_data();
    void eraseAfterAnotherProgram();
    void decidedOnTheBytes_data();
    void decidedOnTheBytes();
    void ownSavesAskNothing();
    void questionBox_data();
    void questionBox();
};

void TestChangedSinceShown::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestChangedSinceShown::twoCopies_data()
{
    QTest::addColumn<std::optional<QByteArray>>("note");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("asked");
    const std::optional<QByteArray> none;
    const std::optional<QByteArray> some("avant\r\n");
    QTest::newRow("no note, leave") << none << false << QStringLiteral("a été créée");
    QTest::newRow("no note, replace") << none << true << QStringLiteral("a été créée");
    QTest::newRow("a note, leave") << some << false << QStringLiteral("a été modifiée");
    QTest::newRow("a note, replace") << some << true << QStringLiteral("a été modifiée");
}

// A and B show the same day; A saves, then B: B asks. Leaving keeps A's note and B's typing;
// replacing writes B's text, and B's next save asks nothing.
void TestChangedSinceShown::twoCopies()
{
    QFETCH(std::optional<QByteArray>, note);
    QFETCH(bool, replace);
    QFETCH(QString, asked);
    NoteFolder folder;
    if (note)
        QVERIFY(folder.write(Today, *note));
    Diary a(folder);
    Diary b(folder);
    a.type(QStringLiteral("de A"));
    a.click("BtValider");
    QVERIFY(a.messenger.questions.isEmpty());
    const std::optional<QByteArray> saidByA = folder.read(Today);
    QCOMPARE(saidByA, note ? *note + "de A" : QByteArray("de A\r\n"));

    b.type(QStringLiteral("de B"));
    const QString typedInB = b.box()->toPlainText();
    b.messenger.goOn = replace;
    b.click("BtValider");
    QCOMPARE(b.messenger.questions.size(), 1);
    const QString question = b.messenger.questions.first();
    QVERIFY2(question.contains(asked) && question.contains(QStringLiteral("autre programme")) &&
                 question.endsWith(QStringLiteral(" | Remplacer quand même | Laisser la note")),
             qPrintable(question));
    QVERIFY(b.messenger.warnings.isEmpty());
    QCOMPARE(b.box()->toPlainText(), typedInB);
    QVERIFY(b.pendingEdit());
    if (!replace) {
        QCOMPARE(folder.read(Today), saidByA);
        return;
    }
    // A's note is there now: B's text replaces it alone, without a line end.
    const QByteArray saidByB = note ? *note + "de B" : QByteArray("de B");
    QCOMPARE(folder.read(Today), saidByB);
    b.type(QStringLiteral("!"));
    b.click("BtValider");
    QCOMPARE(b.messenger.questions.size(), 1);
    QCOMPARE(folder.read(Today), saidByB + '!');
}

void TestChangedSinceShown::lineAppendedByAnotherProgram_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("leave") << false;
    QTest::newRow("replace") << true;
}

// A line another program appends while the note is shown is not lost without a word.
void TestChangedSinceShown::lineAppendedByAnotherProgram()
{
    QFETCH(bool, replace);
    NoteFolder folder;
    QVERIFY(folder.write(Today, "matin\r\n"));
    Diary diary(folder);
    QFile note(folder.notePath(Today));
    QVERIFY(note.open(QIODevice::Append));
    QCOMPARE(note.write("ligne d'un autre programme\r\n"), 28);
    note.close();

    diary.type(QStringLiteral("soir"));
    diary.messenger.goOn = replace;
    diary.click("BtValider");
    QCOMPARE(diary.messenger.questions.size(), 1);
    QVERIFY(diary.messenger.questions.first().contains(QStringLiteral("a été modifiée")));
    QCOMPARE(folder.read(Today), replace ? QByteArray("matin\r\nsoir")
                                         : QByteArray("matin\r\nligne d'un autre programme\r\n"));
    QCOMPARE(diary.box()->toPlainText(), QStringLiteral("matin\nsoir"));
}

void TestChangedSinceShown::eraseAfterAnotherProgram_data()
{
    QTest::addColumn<bool>("erase");
    QTest::newRow("leave") << false;
    QTest::newRow("erase anyway") << true;
}

// "Effacer" asks too before it deletes a note changed since it was shown.
void TestChangedSinceShown::eraseAfterAnotherProgram()
{
    QFETCH(bool, erase);
    NoteFolder folder;
    QVERIFY(folder.write(Today, "montrée\r\n"));
    Diary diary(folder);
    diary.type(QStringLiteral("frappe"));
    QVERIFY(folder.write(Today, "réécrite par un autre programme\r\n"));

    diary.messenger.goOn = erase;
    diary.click("BtEffacer");
    QCOMPARE(diary.messenger.questions.size(), 1);
    QVERIFY2(diary.messenger.questions.first().endsWith(
                 QStringLiteral(" | Effacer quand même | Laisser la note")),
             qPrintable(diary.messenger.questions.first()));
    QCOMPARE(folder.read(Today),
             erase ? std::nullopt
                   : std::optional<QByteArray>("réécrite par un autre programme\r\n"));
    QCOMPARE(diary.box()->toPlainText(), erase ? QString() : QStringLiteral("montrée\nfrappe"));
    QCOMPARE(diary.pendingEdit(), !erase);
}

void TestChangedSinceShown::decidedOnTheBytes_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("asked");
    QTest::newRow("a new time alone") << Change([](const QString &path) {
        QFile note(path);
        return note.open(QIODevice::ReadWrite) &&
               setModified(note, QDateTime::currentDateTime().addDays(1));
    }) << false;
    QTest::newRow("the same bytes, written anew") << Change([](const QString &path) {
        const QString other = path + QStringLiteral(".nouveau");
        QFile note(other);
        return note.open(QIODevice::WriteOnly) && note.write("avant\r\n") == 7 && note.flush() &&
               setModified(note, QDateTime::currentDateTime().addDays(-3)) &&
               ::rename(QFile::encodeName(other).constData(),
                        QFile::encodeName(path).constData()) == 0;
    }) << false;
    // As a program that keeps the time, or a file system that never updates it (fusefat).
    QTest::newRow("the same size, the time put back") << Change([](const QString &path) {
        QFile note(path);
        const QDateTime time = QFileInfo(path).lastModified();
        return note.open(QIODevice::ReadWrite) && note.write("APRES") == 5 && note.flush() &&
               setModified(note, time) && QFileInfo(path).lastModified() == time;
    }) << true;
    // Another file, made elsewhere and renamed onto the note's name, with the note's size and
    // time: only its bytes tell it from the note shown.
    QTest::newRow("another file in its place, the time kept") << Change([](const QString &path) {
        const QString other = path + QStringLiteral(".nouveau");
        const QDateTime time = QFileInfo(path).lastModified();
        QFile note(other);
        return note.open(QIODevice::WriteOnly) && note.write("APRES\r\n") == 7 && note.flush() &&
               setModified(note, time) &&
               ::rename(QFile::encodeName(other).constData(),
                        QFile::encodeName(path).constData()) == 0 &&
               QFileInfo(path).lastModified() == time;
    }) << true;
    // Grown by NUL bytes alone (a file extended by a seek past its end), the time put back.
    QTest::newRow("grown by NUL bytes, the time put back") << Change([](const QString &path) {
        QFile note(path);
        const QDateTime time = QFileInfo(path).lastModified();
        return note.open(QIODevice::ReadWrite) && note.resize(note.size() + 64 * 1024) &&
               setModified(note, time) && QFileInfo(path).lastModified() == time;
    }) << true;
    QTest::newRow("the note erased")
        << Change([](const QString &path) { return QFile::remove(path); }) << true;
}

// "Changed since shown" is decided on the note's bytes: the question comes when the note holds
// other bytes than the box was filled from, or is gone, never for a time alone.
void TestChangedSinceShown::decidedOnTheBytes()
{
    QFETCH(Change, change);
    QFETCH(bool, asked);
    NoteFolder folder;
    QVERIFY(folder.write(Today, "avant\r\n"));
    Diary diary(folder);
    QVERIFY(change(folder.notePath(Today)));
    const std::optional<QByteArray> changed = folder.read(Today);
    diary.type(QStringLiteral("ensuite"));
    diary.click("BtValider");
    QCOMPARE(diary.messenger.questions.size(), asked ? 1 : 0);
    QVERIFY(diary.messenger.warnings.isEmpty());
    QCOMPARE(folder.read(Today), asked ? changed : QByteArray("avant\r\nensuite"));
    QVERIFY(diary.pendingEdit());
}

// The diary's own saves and erases are what the window remembers: nothing is asked of them,
// nor of a note another program erased before "Effacer".
void TestChangedSinceShown::ownSavesAskNothing()
{
    NoteFolder folder;
    Diary diary(folder);
    for (const QString &typed : {QStringLiteral("un"), QStringLiteral("deux")}) {
        diary.type(typed);
        diary.click("BtValider");
    }
    QCOMPARE(diary.messenger.questions, QStringList());
    QCOMPARE(diary.messenger.warnings, QStringList());
    QCOMPARE(folder.read(Today), QByteArray("undeux"));
    diary.click("BtEffacer");
    QCOMPARE(folder.read(Today), std::nullopt);
    diary.type(QStringLiteral("trois"));
    diary.click("BtValider");
    QVERIFY(QFile::remove(folder.notePath(Today)));
    diary.click("BtEffacer");
    QVERIFY(diary.messenger.questions.isEmpty());
    QVERIFY(diary.messenger.warnings.isEmpty());
    QCOMPARE(diary.box()->toPlainText(), QStringLiteral("trois"));
}

void TestChangedSinceShown::questionBox_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("goOn");
    QTest::newRow("Escape") << QStringLiteral("Escape") << false;
    QTest::newRow("Enter") << QStringLiteral("Enter") << false;
    QTest::newRow("replace") << QStringLiteral("Remplacer quand même") << true;
}

// The real question: a warning titled "Orvane" with the two buttons; its default and Escape
// leave the note.
void TestChangedSinceShown::questionBox()
{
    QFETCH(QString, answer);
    QFETCH(bool, goOn);
    QStringList seen;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answerer.stop();
        seen << box->windowTitle();
        QStringList captions;
        for (QAbstractButton *button : box->buttons())
            captions << button->text();
        captions.sort();
        seen << captions << box->defaultButton()->text();
        if (box->icon() != QMessageBox::Warning)
            seen << QStringLiteral("not a warning");
        if (answer == QStringLiteral("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        if (answer == QStringLiteral("Enter")) {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == answer)
                button->click();
        }
    });
    answerer.start(10);
    MessageBoxMessenger messenger;
    const bool answered =
        messenger.ask(QStringLiteral("Question ?"), QStringLiteral("Remplacer quand même"),
                      QStringLiteral("Laisser la note"));
    QCOMPARE(answered, goOn);
    QCOMPARE(seen, QStringList({QStringLiteral("Orvane"), QStringLiteral("Laisser la note"),
                                QStringLiteral("Remplacer quand même"),
                                QStringLiteral("Laisser la note")}));
}

QTEST_MAIN(TestChangedSinceShown)
#include "tst_changedsinceshown.moc"
