// The cost of spelling, checked against not checked, in the same build: picking the day of a
// 1 MB note until it is in the box and painted, and a keystroke in that note until the box is
// painted again.  bench_spelling WORK_DIRECTORY

#include "failingmessenger.h"
#include "formorvane.h"
#include "frenchtext.h"
#include "monthcalendar.h"
#include "notenaming.h"
#include "samples.h"
#include "spellhighlighter.h"
#include "spellingsetting.h"
#include "textbox.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <cstdio>
#include <memory>

namespace {

constexpr qsizetype NoteBytes = 1 << 20;
constexpr int DayLoadRounds = 20;
constexpr int KeystrokeRounds = 200;

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "bench_spelling: %s\n", why);
    std::exit(1);
}

// A window on the notes, spelling checked or not, once its dictionary is loaded.
std::unique_ptr<FormOrvane> shownWindow(const QString &notes, Messenger &messenger, bool checked)
{
    if (!setSpellingWanted(checked))
        fail("the setting cannot be written");
    auto form = std::make_unique<FormOrvane>(fixedFolder(notes), messenger);
    form->show();
    auto *box = form->findChild<TextBox *>(QStringLiteral("Text1"));
    if (!QTest::qWaitForWindowExposed(form.get()) ||
        !QTest::qWaitFor([box] { return box->hasDictionary(); }) ||
        box->checksSpelling() != checked)
        fail("no French dictionary (hunspell-fr)");
    return form;
}

// Until the box has checked the whole note.
void waitForTheWholeCheck(TextBox *box)
{
    const auto *highlighter = box->document()->findChild<SpellHighlighter *>();
    if (highlighter != nullptr &&
        !QTest::qWaitFor([highlighter] { return highlighter->isIdle(); }, 60'000))
        fail("the note is never checked whole");
}

} // namespace

int main(int argc, char *argv[])
{
    // The setting in a folder of the bench's own.
    const QTemporaryDir config(QFile::decodeName(argv[1]) + QStringLiteral("/config-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    const QTemporaryDir notes(QFile::decodeName(argv[1]) + QStringLiteral("/spelling-XXXXXX"));
    const QDate today = QDate::currentDate();
    const QDate emptyDay(today.year(), today.month(), today.day() == 1 ? 2 : 1);
    const QDate noteDay(today.year(), today.month(), today.day() == 3 ? 4 : 3);
    const QByteArray bytes = frenchText(NoteBytes);
    QFile file(NotePathFor(noteDay, notes.path()).notePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail("the note cannot be written");
    file.close();

    FailingMessenger messenger;
    const std::unique_ptr<FormOrvane> checked = shownWindow(notes.path(), messenger, true);
    const std::unique_ptr<FormOrvane> unchecked = shownWindow(notes.path(), messenger, false);
    const auto calendarOf = [](FormOrvane &form) {
        return form.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
    };
    const auto boxOf = [](FormOrvane &form) {
        return form.findChild<TextBox *>(QStringLiteral("Text1"));
    };

    const auto dayLoad = [&](FormOrvane &form) {
        return [&] {
            QElapsedTimer timer;
            timer.start();
            calendarOf(form)->setSelectedDate(noteDay);
            boxOf(form)->repaint();
            const double elapsed = Milliseconds(timer);
            if (boxOf(form)->text().size() < NoteBytes / 2)
                fail("the box does not hold the note");
            calendarOf(form)->setSelectedDate(emptyDay);
            return elapsed;
        };
    };
    compareSides("dayload-1MB-spelling", DayLoadRounds, dayLoad(*checked), dayLoad(*unchecked));

    // Typing in the middle of the note, checked whole beforehand; each key is typed, then taken
    // back untimed, and the events of both go through before the next.
    for (FormOrvane *form : {checked.get(), unchecked.get()}) {
        calendarOf(*form)->setSelectedDate(noteDay);
        TextBox *box = boxOf(*form);
        box->activateWindow();
        box->setFocus();
        QTextCursor middle(box->document()->findBlockByNumber(box->document()->blockCount() / 2));
        middle.movePosition(QTextCursor::EndOfWord);
        box->setTextCursor(middle);
        box->centerCursor();
        waitForTheWholeCheck(box);
    }
    const auto keystroke = [&](FormOrvane &form) {
        return [&] {
            TextBox *box = boxOf(form);
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(box, Qt::Key_E);
            box->viewport()->repaint();
            const double elapsed = Milliseconds(timer);
            QTest::keyClick(box, Qt::Key_Backspace);
            QCoreApplication::processEvents();
            return elapsed;
        };
    };
    compareSides("keystroke-1MB", KeystrokeRounds, keystroke(*checked), keystroke(*unchecked));
    return 0;
}
