#include "textbox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>

#include <functional>

// The text box on its own: every line break keeps its form through loading, typing, input
// methods, Qt's own ways of filling the box, drags and drops, undo and redo.
class TestTextBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadAndReadBack_data();
    void loadAndReadBack();
    void enter_data();
    void enter();
    void inputMethodCommit_data();
    void inputMethodCommit();
    void fillingCall_data();
    void fillingCall();
    void drop_data();
    void drop();
    void longLineKeepsTheCursorSteady();
    void endOfALongLineIsShown();

private:
    TextBox *m_box = nullptr;
};

namespace {

// A note's text in a test table marks places with characters no note here holds: ^ for the
// cursor or the drop, [ and ] around a selection.
QString withoutMarks(QString text)
{
    return text.remove(u'^').remove(u'[').remove(u']');
}

// The document position of a mark: CR LF is one block separator there.
int documentPosition(const QString &marked, QChar mark)
{
    const qsizetype offset = marked.indexOf(mark);
    Q_ASSERT(offset >= 0);
    const QString before = withoutMarks(marked.left(offset));
    return int(before.size() - before.count(QStringLiteral("\r\n")));
}

void placeCursor(TextBox *box, const QString &marked)
{
    QTextCursor cursor(box->document());
    if (marked == withoutMarks(marked))
        return;
    if (marked.contains(u'[')) {
        cursor.setPosition(documentPosition(marked, u'['));
        cursor.setPosition(documentPosition(marked, u']'), QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(documentPosition(marked, u'^'));
    }
    box->setTextCursor(cursor);
}

// Loads a note and leaves the cursor where it is marked, if it is.
void load(TextBox *box, const QString &marked)
{
    box->putText(withoutMarks(marked));
    placeCursor(box, marked);
}

// Undo gives back the text before the edit and redo the text after it; then the box is where
// the edit left it.
void checkUndoRedo(TextBox *box, const QString &before, const QString &after)
{
    QVERIFY(box->document()->isUndoAvailable());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), before);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->text(), after);
}

// A note whose usual break is LF, with lone CRs: the second line is empty and comes after a
// CR, the place where a new break would take the mark of its neighbour.
const QString MixedNote = QStringLiteral("a\r^\rb\nc\nd");

} // namespace

void TestTextBox::init()
{
    m_box = new TextBox;
    m_box->resize(360, 120);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowActive(m_box));
}

void TestTextBox::cleanup()
{
    delete m_box;
    m_box = nullptr;
}

void TestTextBox::loadAndReadBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");

    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("CR LF") << QStringLiteral("un\r\ndeux\r\n") << 3;
    QTest::newRow("lone LF") << QStringLiteral("un\ndeux\n") << 3;
    QTest::newRow("lone CR") << QStringLiteral("un\rdeux\r") << 3;
    QTest::newRow("paragraph separator") << QStringLiteral("un\u2029deux") << 2;
    QTest::newRow("frame start mark") << QStringLiteral("un\uFDD0deux") << 2;
    QTest::newRow("frame end mark") << QStringLiteral("un\uFDD1deux") << 2;
    QTest::newRow("every form, twice")
        << QStringLiteral("1\r\n2\n3\r4\u20295\uFDD06\uFDD17\r\n8\n9\r10\u202911\uFDD012\uFDD1")
        << 13;
    QTest::newRow("empty lines of each form") << QStringLiteral("\r\n\r\n\n\n\r\r\u2029") << 8;
    QTest::newRow("LF CR") << QStringLiteral("a\n\rb") << 3;
    QTest::newRow("other characters")
        << QStringLiteral("\u00a0\u2028\u0085\u007f\ufffc\ue000") + QChar(0xDC80) + QChar(u'\0')
        << 1;
}

// Each break form comes back as it was loaded, one line per break, and loading is no edit.
void TestTextBox::loadAndReadBack()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QSignalSpy edited(m_box, &TextBox::edited);
    m_box->putText(QStringLiteral("une autre note\rqui était là\n\n"));
    m_box->putText(text);
    QCOMPARE(m_box->text(), text);
    QCOMPARE(m_box->document()->blockCount(), lines);
    QVERIFY(!m_box->document()->isUndoAvailable());
    QCOMPARE(edited.count(), 0);
}

void TestTextBox::enter_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("expected");

    for (const auto &[tag, modifiers] :
         {std::pair("Enter", Qt::KeyboardModifiers()),
          std::pair("Shift+Enter", Qt::KeyboardModifiers(Qt::ShiftModifier))}) {
        const auto row = [tag = QByteArray(tag), modifiers](const char *where, const char *note,
                                                            const char *expected) {
            QTest::addRow("%s, %s", tag.constData(), where)
                << QString::fromUtf8(note) << modifiers << QString::fromUtf8(expected);
        };
        row("LF note, end of a line", "un^\ndeux", "un\r\n\ndeux");
        row("CR note, inside a line", "u^n\rdeux", "u\r\nn\rdeux");
        row("CR LF note, start", "^un\r\ndeux", "\r\nun\r\ndeux");
        row("empty line after a lone CR", "a\r^\rb\nc\nd", "a\r\r\n\rb\nc\nd");
        row("end of the note", "un\rdeux^", "un\rdeux\r\n");
        row("empty note", "^", "\r\n");
    }
}

// A typed break is CR LF whatever the breaks around it; no U+2028 comes in.
void TestTextBox::enter()
{
    QFETCH(QString, note);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);
    load(m_box, note);
    QSignalSpy edited(m_box, &TextBox::edited);
    QTest::keyClick(m_box, Qt::Key_Return, modifiers);
    QCOMPARE(m_box->text(), expected);
    QVERIFY(edited.count() > 0);
    checkUndoRedo(m_box, withoutMarks(note), expected);
}

void TestTextBox::inputMethodCommit_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replacementStart");
    QTest::addColumn<int>("replacementLength");
    QTest::addColumn<QString>("expected");

    QTest::newRow("LF in a LF note") << QStringLiteral("un^\ndeux") << QStringLiteral("\n") << 0
                                     << 0 << QStringLiteral("un\r\n\ndeux");
    QTest::newRow("empty line after a lone CR")
        << MixedNote << QStringLiteral("\n") << 0 << 0 << QStringLiteral("a\r\r\n\rb\nc\nd");
    QTest::newRow("dictated sentence")
        << QStringLiteral("un\ndeux^") << QStringLiteral(" trois.\nQuatre\r\ncinq") << 0 << 0
        << QStringLiteral("un\ndeux trois.\r\nQuatre\r\ncinq");
    QTest::newRow("replacing the word before")
        << QStringLiteral("un\ndeux^") << QStringLiteral("2\n") << -4 << 4
        << QStringLiteral("un\n2\r\n");
    QTest::newRow("no break") << QStringLiteral("un\n^deux") << QStringLiteral("é") << 0 << 0
                              << QStringLiteral("un\nédeux");
}

// An input method's commit goes the way of typing: its breaks are CR LF.
void TestTextBox::inputMethodCommit()
{
    QFETCH(QString, note);
    QFETCH(QString, commit);
    QFETCH(int, replacementStart);
    QFETCH(int, replacementLength);
    QFETCH(QString, expected);
    load(m_box, note);
    QSignalSpy edited(m_box, &TextBox::edited);
    QInputMethodEvent composing(QStringLiteral("pré"), {});
    QApplication::sendEvent(m_box, &composing);
    QInputMethodEvent event;
    event.setCommitString(commit, replacementStart, replacementLength);
    QApplication::sendEvent(m_box, &event);
    QCOMPARE(m_box->text(), expected);
    QVERIFY(edited.count() > 0);
    checkUndoRedo(m_box, withoutMarks(note), expected);
}

void TestTextBox::fillingCall_data()
{
    using Call = std::function<void(QPlainTextEdit *)>;
    QTest::addColumn<QString>("note");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("expected");
    // What undo gives back; none where the call clears the history.
    QTest::addColumn<QString>("undone");

    const QString twoLines = QStringLiteral("x\ny");
    const QString loaded = withoutMarks(MixedNote);
    QTest::newRow("setPlainText") << MixedNote
                                  << Call([=](QPlainTextEdit *box) { box->setPlainText(twoLines); })
                                  << QStringLiteral("x\r\ny") << QString();
    QTest::newRow("document()->setPlainText")
        << MixedNote << Call([=](QPlainTextEdit *box) { box->document()->setPlainText(twoLines); })
        << QStringLiteral("x\r\ny") << QString();
    QTest::newRow("clear, then Enter") << MixedNote << Call([](QPlainTextEdit *box) {
        box->clear();
        QTest::keyClick(box, Qt::Key_Return);
    }) << QStringLiteral("\r\n") << QStringLiteral("");
    QTest::newRow("clear, then insertPlainText") << MixedNote << Call([=](QPlainTextEdit *box) {
        box->clear();
        box->insertPlainText(twoLines);
    }) << QStringLiteral("x\r\ny") << QStringLiteral("");
    QTest::newRow("insertPlainText")
        << MixedNote << Call([=](QPlainTextEdit *box) { box->insertPlainText(twoLines); })
        << QStringLiteral("a\rx\r\ny\rb\nc\nd") << loaded;
    QTest::newRow("appendPlainText")
        << MixedNote << Call([=](QPlainTextEdit *box) { box->appendPlainText(twoLines); })
        << QStringLiteral("a\r\rb\nc\nd\r\nx\r\ny") << loaded;
    QTest::newRow("insertPlainText where loading leaves the cursor")
        << QStringLiteral("un\ndeux")
        << Call([=](QPlainTextEdit *box) { box->insertPlainText(twoLines); })
        << QStringLiteral("x\r\nyun\ndeux") << QStringLiteral("un\ndeux");
}

// What Qt's own calls put in the box has CR LF breaks, as if typed, whatever the note loaded
// before; the breaks they leave alone keep their forms.
void TestTextBox::fillingCall()
{
    using Call = std::function<void(QPlainTextEdit *)>;
    QFETCH(QString, note);
    QFETCH(Call, call);
    QFETCH(QString, expected);
    QFETCH(QString, undone);
    load(m_box, note);
    call(m_box);
    QCOMPARE(m_box->text(), expected);
    if (undone.isNull())
        QVERIFY(!m_box->document()->isUndoAvailable());
    else
        checkUndoRedo(m_box, undone, expected);
}

void TestTextBox::drop_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("source");
    QTest::addColumn<Qt::DropAction>("action");
    QTest::addColumn<QString>("expected");

    // The box's own selection, as its drag carries it; the same selection copied from another
    // diary's box; or text from another program.
    const QString own = QStringLiteral("selection");
    const QString otherDiary = QStringLiteral("other diary");
    const QString program = QStringLiteral("x\ny\rz");
    QTest::newRow("move down") << QStringLiteral("un\n[deux\rtrois\r\n]quatre\u2029cinq^") << own
                               << Qt::MoveAction
                               << QStringLiteral("un\nquatre\u2029cinqdeux\rtrois\r\n");
    QTest::newRow("move up") << QStringLiteral("^un\n[deux\rtrois]\r\nquatre") << own
                             << Qt::MoveAction << QStringLiteral("deux\rtroisun\n\r\nquatre");
    QTest::newRow("move onto itself") << QStringLiteral("un\n[de^ux\rtrois]") << own
                                      << Qt::MoveAction << QStringLiteral("un\ndeux\rtrois");
    QTest::newRow("copy within the box is a paste")
        << QStringLiteral("un\n[deux\rtrois]\r\nquatre^") << own << Qt::CopyAction
        << QStringLiteral("un\ndeux\rtrois\r\nquatredeux\r\ntrois");
    QTest::newRow("move from another diary is a paste")
        << QStringLiteral("un\n[deux\rtrois]\r\nquatre^") << otherDiary << Qt::MoveAction
        << QStringLiteral("un\ndeux\rtrois\r\nquatredeux\r\ntrois");
    QTest::newRow("drop from another program is a paste")
        << QStringLiteral("un\n[deux]\nquatre^") << program << Qt::MoveAction
        << QStringLiteral("un\ndeux\nquatrex\r\ny\r\nz");
}

// Text moved within the box keeps each of its breaks; any other drop is a paste.
void TestTextBox::drop()
{
    QFETCH(QString, note);
    QFETCH(QString, source);
    QFETCH(Qt::DropAction, action);
    QFETCH(QString, expected);
    load(m_box, note);
    QMimeData fromProgram;
    fromProgram.setText(source);
    TextBox otherDiary;
    const QMimeData *data = &fromProgram;
    if (source == QStringLiteral("selection") || source == QStringLiteral("other diary")) {
        TextBox *copied = m_box;
        if (source == QStringLiteral("other diary")) {
            load(&otherDiary, note);
            copied = &otherDiary;
        }
        QGuiApplication::clipboard()->clear();
        copied->copy();
        data = QGuiApplication::clipboard()->mimeData();
    }
    QTextCursor target(m_box->document());
    target.setPosition(documentPosition(note, u'^'));
    const QPoint point = m_box->cursorRect(target).center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;

    QDragEnterEvent enter(point, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_box->viewport(), &enter);
    QDragMoveEvent move(point, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_box->viewport(), &move);
    QDropEvent drop(point, actions, data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(action);
    QApplication::sendEvent(m_box->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(m_box->text(), expected);
    if (expected != withoutMarks(note))
        checkUndoRedo(m_box, withoutMarks(note), expected);
}

// Qt redraws a visible line whole at every blink of the cursor: while the box holds a very long
// line, the cursor stays on.
void TestTextBox::longLineKeepsTheCursorSteady()
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    const int desktop = hints->cursorFlashTime();
    QVERIFY(desktop > 0);
    const QString longLine(20'000, u'a');

    m_box->putText(QStringLiteral("court\n") + longLine);
    QCOMPARE(hints->cursorFlashTime(), 0);
    QTest::keyClick(m_box, Qt::Key_Return);
    QCOMPARE(hints->cursorFlashTime(), 0);
    QTest::keyClick(m_box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_box, Qt::Key_Delete);
    QCOMPARE(hints->cursorFlashTime(), desktop);

    QGuiApplication::clipboard()->setText(longLine);
    QTest::keyClick(m_box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(hints->cursorFlashTime(), 0);
    QTest::keyClick(m_box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(hints->cursorFlashTime(), desktop);

    m_box->putText(longLine);
    QCOMPARE(hints->cursorFlashTime(), 0);
    m_box->putText(QStringLiteral("court"));
    QCOMPARE(hints->cursorFlashTime(), desktop);

    m_box->putText(longLine);
    delete m_box;
    m_box = nullptr;
    QCOMPARE(hints->cursorFlashTime(), desktop);
}

// Lines do not wrap; the end of a long one comes into view and takes typing.
void TestTextBox::endOfALongLineIsShown()
{
    QString line;
    while (line.size() < 200'000)
        line += QStringLiteral("le petit chat dort ");
    m_box->putText(line);
    QCOMPARE(m_box->document()->begin().layout()->lineCount(), 1);
    QTest::keyClick(m_box, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(m_box->horizontalScrollBar()->value() > 0);
    QVERIFY(m_box->viewport()->rect().contains(m_box->cursorRect()));
    QTest::keyClick(m_box, Qt::Key_X);
    QCOMPARE(m_box->text(), line + u'x');
}

QTEST_MAIN(TestTextBox)
#include "tst_textbox.moc"
