// Picking a day until its note is in the box and painted, against QPlainTextEdit::setPlainText
// of the same text and the same paint, for notes in UTF-8 and the same text in Windows-1252;
// then leaving a note of one very long line for an empty day, against leaving a 1 KB note:
//   bench_dayload WORK_DIRECTORY

#include "failingmessenger.h"
#include "formorvane.h"
#include "frenchtext.h"
#include "monthcalendar.h"
#include "notecoding.h"
#include "notenaming.h"
#include "samples.h"
#include "textbox.h"
#include "windows1252.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

struct Size
{
    const char *row;
    qsizetype bytes;
    int rounds;
    NoteCoding coding;
};

constexpr NoteCoding Utf8 = NoteCoding::Utf8;
constexpr NoteCoding Windows = NoteCoding::Windows1252;
constexpr Size Sizes[] = {
    {"dayload-1KB", 1 << 10, 40, Utf8},
    {"dayload-1MB", 1 << 20, 20, Utf8},
    {"dayload-1MB-windows1252", 1 << 20, 20, Windows},
    {"dayload-10MB", 10 << 20, 7, Utf8},
    {"dayload-10MB-windows1252", 10 << 20, 7, Windows},
    {"dayload-20MB", 20 << 20, 5, Utf8},
};

// About the longest line the diary takes (the largest note of one line, in bench_shapes).
constexpr qsizetype LongLineBytes = 2'900'000;
constexpr int LeavingRounds = 10;

// A day of today's month from number on that is not today, so that no page turns and today's
// note is never written.
QDate dayOfThisMonth(int number)
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), today.day() == number ? number + 1 : number);
}

bool writeNote(QDate day, const QString &folder, const QByteArray &bytes)
{
    QFile file(NotePathFor(day, folder).notePath);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QTemporaryDir notes(QFile::decodeName(argv[1]) + QStringLiteral("/dayload-XXXXXX"));

    // An empty day and the days of the notes.
    const QDate emptyDay = dayOfThisMonth(1);
    const QDate noteDay = dayOfThisMonth(3);
    const QDate longLineDay = dayOfThisMonth(5);
    const QDate smallDay = dayOfThisMonth(7);

    FailingMessenger messenger;
    FormOrvane form(fixedFolder(notes.path()), messenger);
    form.show();
    auto *calendar = form.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
    auto *box = form.findChild<TextBox *>(QStringLiteral("Text1"));

    QWidget bare;
    bare.setFont(form.font());
    bare.resize(form.size());
    auto *plain = new QPlainTextEdit(&bare);
    plain->setGeometry(box->geometry());
    plain->setFont(box->font());
    plain->setLineWrapMode(QPlainTextEdit::NoWrap);
    plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&bare))
        return 1;

    for (const Size &size : Sizes) {
        // The Windows-1252 note holds the same text as the UTF-8 one, in fewer bytes.
        const QString text = QString::fromUtf8(frenchText(size.bytes));
        const QByteArray bytes = size.coding == Windows
                                     ? Windows1252::toBytes(text).value_or(QByteArray())
                                     : text.toUtf8();
        QFile file(NotePathFor(noteDay, notes.path()).notePath);
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(bytes) != bytes.size())
            return 1;
        file.close();

        compareSides(
            size.row, size.rounds,
            [&] {
                QElapsedTimer timer;
                timer.start();
                calendar->setSelectedDate(noteDay);
                box->repaint();
                const double elapsed = Milliseconds(timer);
                if (box->text() != text) {
                    std::fprintf(stderr, "bench_dayload: the box does not hold the note\n");
                    std::exit(1);
                }
                calendar->setSelectedDate(emptyDay);
                return elapsed;
            },
            [&] {
                QElapsedTimer timer;
                timer.start();
                plain->setPlainText(text);
                plain->repaint();
                const double elapsed = Milliseconds(timer);
                plain->setPlainText({});
                return elapsed;
            });
    }

    // Each note shown untimed, then the empty day picked until the box is painted empty.
    const QByteArray longLine(LongLineBytes, 'x');
    if (!writeNote(longLineDay, notes.path(), longLine) ||
        !writeNote(smallDay, notes.path(), frenchText(1 << 10)))
        return 1;
    const auto leaving = [&](QDate day) {
        return [&, day] {
            calendar->setSelectedDate(day);
            box->repaint();
            if (box->document()->isEmpty()) {
                std::fprintf(stderr, "bench_dayload: the box does not show the note\n");
                std::exit(1);
            }
            QElapsedTimer timer;
            timer.start();
            calendar->setSelectedDate(emptyDay);
            box->repaint();
            const double elapsed = Milliseconds(timer);
            if (!box->document()->isEmpty()) {
                std::fprintf(stderr, "bench_dayload: the box still shows the note\n");
                std::exit(1);
            }
            return elapsed;
        };
    };
    compareSides("leave-long-line", LeavingRounds, leaving(longLineDay), leaving(smallDay));
    return 0;
}
