#include "codepage.h"

#include "windows1252.h"

#include <QStringEncoder>

#include <cstring>

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence that starts at bytes[i], or 0 when there is none there:
// truncated, overlong, surrogate or beyond U+10FFFF sequences are all invalid.
qsizetype validSequenceLength(QByteArrayView bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[i + k]); };
    const unsigned char lead = at(0);
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // UTF-16 surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    if (at(1) < low || at(1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k) {
        if (!isContinuation(at(k)))
            return 0;
    }
    return length;
}

char32_t decode(QByteArrayView bytes, qsizetype i, qsizetype length)
{
    static constexpr unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(bytes[i]) & leadMask[length];
    for (qsizetype k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    return code;
}

// The writers below fill a buffer sized for the worst case through a pointer, which keeps the
// byte-by-byte paths within a few times Qt's own converters.
void putCodePoint(char16_t *&out, char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        *out++ = QChar::highSurrogate(code);
        *out++ = QChar::lowSurrogate(code);
    } else {
        *out++ = char16_t(code);
    }
}

QString toTextEscaping(QByteArrayView bytes)
{
    // No byte gives more than one UTF-16 unit: a four-byte sequence gives two.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = validSequenceLength(bytes, i);
        if (length == 0) {
            *out++ = char16_t(EscapeBase + static_cast<unsigned char>(bytes[i]));
            ++i;
        } else {
            putCodePoint(out, decode(bytes, i, length));
            i += length;
        }
    }
    text.truncate(out - begin);
    return text;
}

void putUtf8(char *&out, char32_t code)
{
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xC0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = char(0xE0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    } else {
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    }
}

QByteArray toBytesUnescaping(QStringView text)
{
    // No UTF-16 unit gives more than three bytes: a surrogate pair gives four for two.
    QByteArray bytes(text.size() * 3, Qt::Uninitialized);
    char *const begin = bytes.data();
    char *out = begin;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            putUtf8(out, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF) {
            *out++ = char(unit - EscapeBase);
        } else {
            // Any other lone surrogate (only a paste can bring one) keeps its three bytes.
            putUtf8(out, unit);
        }
    }
    bytes.truncate(out - begin);
    return bytes;
}

// How much of a byte string is UTF-8 and how much is not.
struct Evidence
{
    // Valid sequences of two bytes or more.
    qsizetype sequences = 0;
    // Bytes outside any valid sequence.
    qsizetype strays = 0;

    // The reading that noteText gives bytes that are not valid UTF-8.
    bool readsAsWindows1252() const { return strays > sequences; }
};

// Where the first byte from i on that is not ASCII lies, or the size.
qsizetype nextHighByte(QByteArrayView bytes, qsizetype i)
{
    // Eight bytes at a time over the ASCII that most of a note is.
    constexpr quint64 HighBits = 0x8080808080808080;
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word & HighBits) != 0)
            break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    return i;
}

Evidence evidenceIn(QByteArrayView bytes)
{
    // A valid sequence starts at a lead byte followed by a continuation byte and holds no other
    // lead byte, so that trying each such pair alone finds the very sequences a reading from the
    // start would, and every other byte beyond ASCII is stray. One pass with a branch that is
    // rarely taken: no slower on a Windows note than Qt's decoding of a UTF-8 one.
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    Evidence evidence;
    qsizetype high = 0;
    qsizetype inSequences = 0;
    for (qsizetype i = 0; i < size; ++i) {
        high += b[i] >> 7;
        if (b[i] >= 0xC2 && b[i] <= 0xF4 && i + 1 < size && isContinuation(b[i + 1])) {
            if (const qsizetype length = validSequenceLength(bytes, i); length != 0) {
                ++evidence.sequences;
                inSequences += length;
            }
        }
    }
    evidence.strays = high - inSequences;
    return evidence;
}

} // namespace

namespace CodePage {

QString toText(QByteArrayView bytes)
{
    // Almost every note is valid UTF-8, and QString::fromUtf8 is Qt's fastest decoder. It
    // reports no error, but puts U+FFFD for each one and drops an initial byte-order mark: a
    // text without either is exactly the bytes decoded. Anything else, invalid bytes or a text
    // that holds U+FFFD itself, is decoded byte by byte.
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        QString text = QString::fromUtf8(bytes);
        if (!text.contains(QChar::ReplacementCharacter))
            return text;
    }
    return toTextEscaping(bytes);
}

QByteArray toBytes(QStringView text)
{
    // One pass: the encoder counts the lone surrogates it meets, and a text without any is
    // plain UTF-16. Stateless, so that a high surrogate at the very end counts as one.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    return toBytesUnescaping(text);
}

NoteText noteText(QByteArrayView bytes)
{
    // Almost every note is UTF-8, which Qt's decoder alone tells (see toText). A note whose first
    // byte beyond ASCII starts no UTF-8 sequence is not, and is spared that decoding.
    const qsizetype high = nextHighByte(bytes, 0);
    const bool mayBeUtf8 = high == bytes.size() || validSequenceLength(bytes, high) != 0;
    if (mayBeUtf8 && !bytes.startsWith("\xEF\xBB\xBF")) {
        QString text = QString::fromUtf8(bytes);
        if (!text.contains(QChar::ReplacementCharacter))
            return {std::move(text), NoteCoding::Utf8};
    }
    // Valid UTF-8 has no stray byte, so never reads as Windows-1252.
    if (evidenceIn(bytes).readsAsWindows1252())
        return {Windows1252::toText(bytes), NoteCoding::Windows1252};
    return {toTextEscaping(bytes), NoteCoding::Utf8};
}

NoteBytes noteBytes(QStringView text, NoteCoding coding)
{
    if (coding == NoteCoding::Windows1252) {
        // Without a UTF-8 sequence the bytes are ASCII, which reads back the same either way,
        // or hold a stray byte and read back as Windows-1252; with one, only a Windows-1252
        // reading gives them back as they were meant.
        std::optional<QByteArray> bytes = Windows1252::toBytes(text);
        if (bytes) {
            const Evidence evidence = evidenceIn(*bytes);
            if (evidence.sequences == 0 || evidence.readsAsWindows1252())
                return {std::move(*bytes), NoteCoding::Windows1252};
        }
    }
    return {toBytes(text), NoteCoding::Utf8};
}

} // namespace CodePage
