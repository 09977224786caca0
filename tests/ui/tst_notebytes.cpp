#include "codepage.h"
#include "diary.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "useractions.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>

#include <functional>

namespace {

// Random note bytes, heavy in what a text widget is tempted to change: every kind of line
// break, NUL, bytes that are not UTF-8 (Windows-1252 ones), no-break space, and the characters
// that the document takes for its own structure.
QByteArray randomNote(QRandomGenerator &random)
{
    static const QByteArray pieces[] = {
        "\r",
        "\n",
        "\r\n",
        QByteArray(1, '\0'),
        "\xc2\xa0",
        "\xe2\x80\xa8",
        "\xe2\x80\xa9",
        "\xef\xb7\x90",
        "\xef\xb7\x91",
        "\xc3\xa9",
        "\xf0\x9f\x98\x80",
        "\t",
        "ab",
        " ",
    };
    // One note in three is mostly Windows-1252: fewer UTF-8 pieces, more single high bytes.
    const bool windows = random.bounded(3) == 0;
    QByteArray bytes;
    const int count = random.bounded(40);
    for (int i = 0; i < count; ++i) {
        const QByteArray &piece = pieces[random.bounded(int(std::size(pieces)))];
        const bool high = piece.front() & 0x80;
        if (random.bounded(4) == 0 || (windows && high && random.bounded(4) != 0))
            bytes.append(char(0x80 + random.bounded(0x80)));
        else
            bytes.append(piece);
    }
    return bytes;
}

// Where each line of a note's text starts, and the line break that ends each line but the last.
struct Lines
{
    QList<qsizetype> starts{0};
    QList<qsizetype> breakLengths;
};

Lines splitLines(const QString &text)
{
    Lines lines;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        qsizetype length = 0;
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            length = 2;
        else if (c == u'\r' || c == u'\n' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1)
            length = 1;
        if (length == 0)
            continue;
        lines.breakLengths.append(length);
        i += length - 1;
        lines.starts.append(i + 1);
    }
    return lines;
}

// The text with each of its line breaks written CR LF, as a paste brings them.
QString withCrLfBreaks(const QString &text)
{
    const Lines lines = splitLines(text);
    QString result;
    for (qsizetype line = 0; line < lines.starts.size(); ++line) {
        const qsizetype end = line + 1 < lines.starts.size()
                                  ? lines.starts[line + 1] - lines.breakLengths[line]
                                  : text.size();
        result += text.mid(lines.starts[line], end - lines.starts[line]);
        if (line + 1 < lines.starts.size())
            result += QStringLiteral("\r\n");
    }
    return result;
}

// A place in the text box, as line and column, that does not split a surrogate pair.
struct Place
{
    int line;
    int column;
};

Place randomPlace(QRandomGenerator &random, const QString &text, const Lines &lines)
{
    const int line = random.bounded(int(lines.starts.size()));
    const qsizetype start = lines.starts[line];
    const qsizetype end = line + 1 < lines.starts.size()
                              ? lines.starts[line + 1] - lines.breakLengths[line]
                              : text.size();
    int column = random.bounded(int(end - start) + 1);
    if (column > 0 && start + column < end && text[start + column].isLowSurrogate())
        --column;
    return {line, column};
}

void moveCursor(QPlainTextEdit *box, Place place)
{
    QTextCursor cursor(box->document()->findBlockByNumber(place.line));
    cursor.setPosition(cursor.position() + place.column);
    box->setTextCursor(cursor);
}

// One user edit: it acts on the box and returns the text the note must then hold.
using Edit = std::function<QString(QPlainTextEdit *, QRandomGenerator &, QString)>;

QString insertBreak(QPlainTextEdit *box, QRandomGenerator &random, QString text,
                    Qt::KeyboardModifiers modifiers)
{
    const Lines lines = splitLines(text);
    const Place place = randomPlace(random, text, lines);
    moveCursor(box, place);
    QTest::keyClick(box, Qt::Key_Return, modifiers);
    return text.insert(lines.starts[place.line] + place.column, QStringLiteral("\r\n"));
}

QString joinLines(QPlainTextEdit *box, QRandomGenerator &random, QString text)
{
    Lines lines = splitLines(text);
    if (lines.breakLengths.isEmpty()) {
        // A single line: give it a second one to join.
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Return);
        lines = splitLines(text += QStringLiteral("\r\n"));
    }
    const int line = 1 + random.bounded(int(lines.breakLengths.size()));
    moveCursor(box, {line, 0});
    QTest::keyClick(box, Qt::Key_Backspace);
    const qsizetype length = lines.breakLengths[line - 1];
    return text.remove(lines.starts[line] - length, length);
}

} // namespace

class TestNoteBytes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void edit_data();
    void edit();
};

void TestNoteBytes::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestNoteBytes::edit_data()
{
    QTest::addColumn<Edit>("edit");

    QTest::newRow("type and delete a character")
        << Edit([](QPlainTextEdit *box, QRandomGenerator &, QString text) {
               QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
               QTest::keyClick(box, Qt::Key_X);
               QTest::keyClick(box, Qt::Key_Backspace);
               return text;
           });
    QTest::newRow("type a character at the end")
        << Edit([](QPlainTextEdit *box, QRandomGenerator &, QString text) {
               QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
               UserActions::typeText(box, QStringLiteral("é"));
               return text + QStringLiteral("é");
           });
    QTest::newRow("Enter") << Edit([](QPlainTextEdit *box, QRandomGenerator &random, QString text) {
        return insertBreak(box, random, std::move(text), Qt::NoModifier);
    });
    QTest::newRow("Shift+Enter") << Edit(
        [](QPlainTextEdit *box, QRandomGenerator &random, QString text) {
            return insertBreak(box, random, std::move(text), Qt::ShiftModifier);
        });
    QTest::newRow("Backspace joins two lines") << Edit(joinLines);
    QTest::newRow("delete several lines, undo") << Edit([](QPlainTextEdit *box,
                                                           QRandomGenerator &random, QString text) {
        const Lines lines = splitLines(text);
        const Place from = randomPlace(random, text, lines);
        const Place to = randomPlace(random, text, lines);
        moveCursor(box, to);
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(box->document()->findBlockByNumber(from.line).position() + from.column,
                           QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        return text;
    });
    QTest::newRow("Backspace, undo, redo")
        << Edit([](QPlainTextEdit *box, QRandomGenerator &random, QString text) {
               text = joinLines(box, random, std::move(text));
               QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
               QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
               return text;
           });
    QTest::newRow("copy a span, paste it at the end") << Edit(
        [](QPlainTextEdit *box, QRandomGenerator &random, QString text) {
            const Lines lines = splitLines(text);
            Place from = randomPlace(random, text, lines);
            Place to = randomPlace(random, text, lines);
            const auto index = [&](Place p) { return lines.starts[p.line] + p.column; };
            if (index(to) < index(from))
                std::swap(from, to);
            moveCursor(box, from);
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(box->document()->findBlockByNumber(to.line).position() + to.column,
                               QTextCursor::KeepAnchor);
            box->setTextCursor(cursor);
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            return text + withCrLfBreaks(text.mid(index(from), index(to) - index(from)));
        });
    QTest::newRow("paste several lines")
        << Edit([](QPlainTextEdit *box, QRandomGenerator &random, QString text) {
               QGuiApplication::clipboard()->setText(QStringLiteral("un\r\ndeux\ntrois\u00a0!\r"));
               const Lines lines = splitLines(text);
               const Place place = randomPlace(random, text, lines);
               moveCursor(box, place);
               QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
               return text.insert(lines.starts[place.line] + place.column,
                                  QStringLiteral("un\r\ndeux\r\ntrois\u00a0!\r\n"));
           });
}

// Any note, loaded and edited through the window, is saved with exactly the bytes the edit made:
// everything the user did not touch comes back byte for byte, in UTF-8 as in Windows-1252.
void TestNoteBytes::edit()
{
    QFETCH(Edit, edit);
    QRandomGenerator random(20261224);
    // Every save is flushed to disk, which takes milliseconds there and nothing in memory.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const NoteFolder folder(memory.isDir() && memory.isWritable() ? memory.filePath()
                                                                  : QDir::tempPath());
    QVERIFY(folder.isValid());
    Diary diary(folder);
    MonthCalendar *calendar = diary.calendar();
    QPlainTextEdit *box = diary.box();
    QVERIFY(calendar && box);
    // Each note is loaded as the user does, by moving the calendar on to its day.
    for (int sample = 0; sample < 300; ++sample) {
        const QByteArray before = randomNote(random);
        const QDate day = calendar->selectedDate().addDays(1);
        QVERIFY(folder.write(day, before));
        QTest::keyClick(UserActions::dayGrid(calendar), Qt::Key_Right);
        QCOMPARE(calendar->selectedDate(), day);

        const NoteText read = CodePage::noteText(before);
        const QString expected = edit(box, random, read.text);
        diary.click("BtValider");
        // In the code page it was read in, unless Windows-1252 can no longer hold the text, which
        // the user is told.
        const NoteBytes saved = CodePage::noteBytes(expected, read.coding);
        QCOMPARE(diary.messenger.warnings.size(), saved.coding == read.coding ? 0 : 1);
        diary.messenger.warnings.clear();
        const QByteArray after = folder.read(day).value_or("(no file)");
        if (after != saved.bytes)
            qWarning() << "note before the edit:" << before.toHex(' ');
        QCOMPARE(after, saved.bytes);
    }
}

QTEST_MAIN(TestNoteBytes)
#include "tst_notebytes.moc"
