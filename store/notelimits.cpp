#include "notelimits.h"

#include "readwords.h"

namespace {

// The box shows about 7 lines of the note at once; a few more stand for a taller font.
constexpr qint64 FirstScreenLines = 16;

// What showing a note costs, in the time the box takes for one byte of ordinary prose (about
// 30 ns here): a line costs about 2.5 µs when empty and 3.7 µs when it holds a few letters, a
// character on the first screen about 700 ns more.
constexpr qint64 LineCost = 120;
constexpr qint64 FirstScreenByteCost = 22;
// A control character there about 2 µs more (a line of 2.9 MB of NUL bytes took 3.4 s here,
// of tabs 2.7 s, of letters 0.9 s).
constexpr qint64 FirstScreenControlCost = 60;
// About two seconds.
constexpr qint64 MaximumCost = MaximumNoteSize;

// What the box takes in memory at its peak, while it is filled: the text itself in UTF-16 and its
// copy in the document, about 40 bytes for each character it lays out, and for each line far
// more than it keeps after (549,000 empty lines take 238 MB more at the peak, some 430 bytes
// each): with room for less, the diary died inside Qt instead of warning.
constexpr qint64 MemoryPerByte = 8;
constexpr qint64 MemoryPerLine = 600;
constexpr qint64 MemoryPerFirstScreenByte = 45;
// A tab there takes about 50 bytes more than a letter, at the peak.
constexpr qint64 MemoryPerFirstScreenControl = 60;

qint64 cost(const NoteShape &shape)
{
    return shape.bytes + LineCost * shape.lines + FirstScreenByteCost * shape.firstScreenBytes +
           FirstScreenControlCost * shape.firstScreenControls;
}

// The length of the line break at the start of bytes, 0 when there is none.
qsizetype breakAt(QByteArrayView bytes, qsizetype at)
{
    const char c = bytes[at];
    if (c == '\n')
        return 1;
    if (c == '\r')
        return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
    if ((c == '\xe2' || c == '\xef') && at + 2 < bytes.size()) {
        const QByteArrayView three = bytes.sliced(at, 3);
        if (three == "\xe2\x80\xa9" || three == "\xef\xb7\x90" || three == "\xef\xb7\x91")
            return 3;
    }
    return 0;
}

} // namespace

NoteShape NoteShape::of(QByteArrayView bytes)
{
    NoteShape shape;
    shape.bytes = bytes.size();
    shape.firstScreenBytes = bytes.size();
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = breakAt(bytes, at);
        if (length == 0) {
            const uchar c = uchar(bytes[at++]);
            if ((c < 0x20 || c == 0x7f) && shape.lines <= FirstScreenLines)
                ++shape.firstScreenControls;
            continue;
        }
        at += length;
        if (shape.lines == FirstScreenLines)
            shape.firstScreenBytes = at;
        ++shape.lines;
    }
    return shape;
}

bool NoteShape::fits() const
{
    // Every note costs at least its bytes and one line: none above MaximumNoteSize fits.
    return cost(*this) <= MaximumCost;
}

qint64 NoteShape::boxMemory() const
{
    return MemoryPerByte * bytes + MemoryPerLine * lines +
           MemoryPerFirstScreenByte * firstScreenBytes +
           MemoryPerFirstScreenControl * firstScreenControls;
}

QString noteLimitsText()
{
    const qint64 emptyLines = MaximumCost / (2 + LineCost);
    const qint64 oneLine = MaximumCost / (1 + FirstScreenByteCost);
    return DiaryWords::noteLimits(MaximumNoteSize >> 20, emptyLines, double(oneLine) / (1 << 20));
}
