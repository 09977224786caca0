#pragma once

#include <QByteArrayView>
#include <QString>

// How large a note the diary takes: what the text box can show in about two seconds, and so
// what a save may write, so that every note saved opens again. The box's time grows with the
// note's bytes, far more with its lines, and most with the characters of the lines on its first
// screen, which it lays out whole (measured with bench_shapes; see docs/benchmarks.md).

// Notes larger than this are refused before they are read.
constexpr qint64 MaximumNoteSize = qint64(64) * 1024 * 1024;

// A note's bytes as the box meets them.
struct NoteShape
{
    qint64 bytes = 0;
    // Lines, as the box breaks them: at CR LF, lone LF, lone CR, U+2029, U+FDD0 and U+FDD1.
    qint64 lines = 1;
    // Bytes of the lines that the box shows at once, with their line breaks.
    qint64 firstScreenBytes = 0;
    // Control characters among them (tabs, NUL and the others below a space, and DEL), which
    // the box lays out three or four times slower than letters, and tabs with more memory.
    qint64 firstScreenControls = 0;

    static NoteShape of(QByteArrayView bytes);

    // Whether the box can show this note in about two seconds.
    bool fits() const;
    // About what the box takes in memory to show it, in bytes.
    qint64 boxMemory() const;
};

// The limits in French, for a message: "au plus 64 Mio, et moins ..." (see DiaryWords::noteLimits).
QString noteLimitsText();
