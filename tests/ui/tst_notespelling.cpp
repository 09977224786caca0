#include "diary.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "spellingsetting.h"
#include "textbox.h"
#include "useractions.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// Misspelled words on lines of every break, bytes that are not UTF-8, a NUL and the
// characters that the document takes for its own marks.
const QByteArray Note =
    QByteArrayLiteral("Bonjourr, je suiss all\xc3\xa9 \xc3\xa0 l'\xc3\xa9\x63olle\r\n"
                      "aujourd'hui\rfautte\n\xff\xfe caf\xc3\xa9\x00 erreurr\xe2\x80\xa9"
                      "un\xef\xb7\x90\x64\x65ux\xef\xb7\x91troiss");
const QByteArray OtherNote = "Rendez-vous chez le dentistte\r\n";

int underlinedWords(const QPlainTextEdit &box)
{
    int count = 0;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            count += range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline;
    }
    return count;
}

// What a session leaves and shows at each step.
struct Record
{
    QList<QByteArray> notes;
    QStringList texts;
    QList<int> undoSteps;
    QList<bool> pendingEdits;
    QList<bool> modified;

    friend bool operator==(const Record &, const Record &) = default;
};

// A day of the shown month, apart from today.
QDate dayOfTheMonth(QDate today, int day)
{
    return {today.year(), today.month(), today.day() == day ? day + 1 : day};
}

} // namespace

// Spelling changes nothing of a note: the same session in the window, spelling checked or not,
// leaves the same bytes in every note, and the box the same text, undo history and buttons.
class TestNoteSpelling : public QObject
{
    Q_OBJECT

private slots:
    void sameSessionSameNotes();

private:
    // Loads, types, undoes, saves and drops typing in a window on two notes.
    void session(bool checking, Record &record);
};

void TestNoteSpelling::session(bool checking, Record &record)
{
    NoteFolder folder;
    QVERIFY(setSpellingWanted(checking));
    Diary diary(folder);
    // Written once the window has shown today, which has no note.
    const QDate noteDay = dayOfTheMonth(diary.today(), 3);
    const QDate otherDay = dayOfTheMonth(diary.today(), 6);
    QVERIFY(folder.write(noteDay, Note) && folder.write(otherDay, OtherNote));
    auto *box = qobject_cast<TextBox *>(diary.box());
    box->setSpellingLanguages({QStringLiteral("fr_FR")});
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    const auto step = [&] {
        record.texts << box->text();
        record.undoSteps << box->document()->availableUndoSteps();
        record.pendingEdits << diary.pendingEdit();
        record.modified << box->document()->isModified();
    };
    const auto show = [&](QDate day) {
        UserActions::clickDay(diary.calendar(), day);
        // Checked or not, the whole note has been gone through.
        if (checking)
            QTRY_VERIFY(underlinedWords(*box) >= (day == noteDay ? 6 : 1));
        QTest::qWait(20);
        step();
    };
    QTRY_VERIFY(box->hasDictionary());
    QCOMPARE(box->checksSpelling(), checking);

    show(noteDay);
    diary.type(QStringLiteral(" encorre"));
    step();
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    step();
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    diary.click("BtValider");
    step();
    show(otherDay);
    diary.type(QStringLiteral("\bee"));
    diary.click("BtValider");
    step();
    show(noteDay);
    diary.type(QStringLiteral("\b\b\b"));
    diary.click("BtAnnuler");
    step();
    record.notes << *folder.read(noteDay) << *folder.read(otherDay);
    QCOMPARE(diary.messenger.warnings, QStringList());
    if (checking)
        QVERIFY(underlinedWords(*box) > 0);
    else
        QCOMPARE(underlinedWords(*box), 0);
}

void TestNoteSpelling::sameSessionSameNotes()
{
    Record checked;
    session(true, checked);
    QVERIFY(!QTest::currentTestFailed());
    Record unchecked;
    session(false, unchecked);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(checked.notes, unchecked.notes);
    QCOMPARE(checked.texts, unchecked.texts);
    QCOMPARE(checked.undoSteps, unchecked.undoSteps);
    QCOMPARE(checked.pendingEdits, unchecked.pendingEdits);
    QCOMPARE(checked.modified, unchecked.modified);
    // A day shown is no edit, a save leaves the buttons as they were; the saves wrote the typing
    // and nothing else.
    QCOMPARE(checked.pendingEdits,
             (QList<bool>{false, true, true, true, false, true, false, false}));
    QCOMPARE(checked.notes,
             (QList<QByteArray>{Note + " encorre", "Rendez-vous chez le dentistteee"}));
}

int main(int argc, char *argv[])
{
    // The setting goes to a configuration folder of the test's own.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    TestNoteSpelling test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notespelling.moc"
