#include "codepage.h"

#include <QRandomGenerator>
#include <QTest>

// Bytes of a note on disk and the text the box holds must be exact inverses, whatever the bytes
// and whichever code page, UTF-8 or Windows-1252, the note is read in.
class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void randomBytes();
    void decoding_data();
    void decoding();
    void typedText_data();
    void typedText();
    void windows1252Characters_data();
    void windows1252Characters();
    void noteReading_data();
    void noteReading();
    void noteSaving_data();
    void noteSaving();
};

Q_DECLARE_METATYPE(NoteCoding)

namespace {

QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

QString escaped(unsigned char byte)
{
    return QString(QChar(char16_t(0xDC00 + byte)));
}

// "Réunion à l'école : ça coûte 5 € — une œuvre", as Windows writes it in Windows-1252.
const QByteArray WindowsSentence = "R\xE9union \xE0 l'\xE9"
                                   "cole : \xE7"
                                   "a co\xFBte 5 \x80 \x97 une \x9Cuvre";
const QString Sentence = QStringLiteral("Réunion à l'école : ça coûte 5 € — une œuvre");

// A Windows-1252 note to which an earlier diary added "été" in UTF-8.
const QByteArray WindowsNoteWithUtf8 = WindowsSentence + "\r\n\xC3\xA9t\xC3\xA9";
// A UTF-8 note with one byte from another tool, a Windows-1252 apostrophe.
const QByteArray Utf8NoteWithStray = "No\xC3\xABl \xC3\xA0 l'\xC3\xA9"
                                     "cole\x92s";

} // namespace

void TestCodePage::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const auto row = [](const char *tag, QByteArray bytes) { QTest::newRow(tag) << bytes; };
    row("empty", {});
    row("ascii", "Rendez-vous chez le dentiste");
    row("CR LF", "ligne 1\r\nligne 2\r\n");
    row("lone LF", "a\nb\n");
    row("lone CR", "a\rb\r");
    row("LF CR and CR CR LF", "a\n\rb\r\r\nc");
    row("NUL and controls", QByteArray("a\0b\x01\x07\x1b\x1f\x7f", 8));
    row("only NUL", QByteArray(5, '\0'));
    row("byte-order mark first", "\xEF\xBB\xBFtexte");
    row("byte-order mark inside", "a\xEF\xBB\xBF"
                                  "b");
    row("two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF");
    row("no-break space", "a\xC2\xA0"
                          "b");
    row("line and paragraph separators", "a\xE2\x80\xA8"
                                         "b\xE2\x80\xA9"
                                         "c");
    row("French", "No\xC3\xABl \xC3\xA0 l'\xC3\xA9"
                  "cole, c\xC5\x93ur");
    row("four-byte character", "\xF0\x9F\x98\x80 sourire");
    row("replacement character", "\xEF\xBF\xBD");
    row("noncharacters", "\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xB7\x90");
    row("Latin-1 note", "caf\xE9 \xE0 No\xEBl\r\n");
    row("Windows-1252 quotes", "\x93"
                               "citation\x94 \x80");
    row("cut two-byte at end", "caf\xC3");
    row("cut three-byte at end", "prix \xE2\x82");
    row("cut four-byte at end", "\xF0\x9F\x98");
    row("cut sequence inside", "\xE2\x82"
                               "a\xF0\x9F"
                               "b");
    row("lone continuations", "\x80\xBF\x80");
    row("overlong slash", "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF");
    row("overlong C1", "\xC1\xBF");
    row("encoded high surrogate", "\xED\xA0\x80");
    row("encoded escape", "\xED\xB2\x80");
    row("encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80");
    row("beyond U+10FFFF", "\xF4\x90\x80\x80\xF5\x80\x80\x80");
    row("FE FF", "\xFE\xFF\xFF\xFE");
    row("Windows-1252 sentence", WindowsSentence + "\r\n");
    row("Windows-1252 note with UTF-8", WindowsNoteWithUtf8);
    row("UTF-8 note with a stray byte", Utf8NoteWithStray);
    row("every byte", allBytes());
    row("every byte backwards", [] {
        QByteArray bytes = allBytes();
        std::reverse(bytes.begin(), bytes.end());
        return bytes;
    }());
}

void TestCodePage::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(CodePage::toBytes(CodePage::toText(bytes)), bytes);
    const NoteText note = CodePage::noteText(bytes);
    const NoteBytes back = CodePage::noteBytes(note.text, note.coding);
    QCOMPARE(back.bytes, bytes);
    QCOMPARE(back.coding, note.coding);
}

// Many strings built from what breaks decoders most: line-break bytes, NUL, high bytes, valid
// sequences and sequences cut short.
void TestCodePage::randomBytes()
{
    static constexpr const char *pieces[] = {
        "\r",       "\n",           "\r\n",         "\0",       "\xC3\xA9",
        "\xC3",     "\xE2\x82\xAC", "\xE2\x82",     "\xE2",     "\xF0\x9F\x98\x80",
        "\xF0\x9F", "\xED\xB3\xA9", "\xEF\xBB\xBF", "\xC0\x80", "a",
    };
    QRandomGenerator random(20261224);
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes;
        const int length = random.bounded(40);
        for (int k = 0; k < length; ++k) {
            const int kind = random.bounded(4);
            if (kind == 0) {
                bytes.append(char(0x80 + random.bounded(0x80)));
            } else if (kind == 1) {
                bytes.append(char(random.bounded(0x100)));
            } else {
                const char *piece = pieces[random.bounded(int(std::size(pieces)))];
                bytes.append(piece, qMax<qsizetype>(1, qstrlen(piece)));
            }
        }
        const NoteText note = CodePage::noteText(bytes);
        const QByteArray back = CodePage::noteBytes(note.text, note.coding).bytes;
        if (back != bytes || CodePage::toBytes(CodePage::toText(bytes)) != bytes)
            QFAIL(qPrintable(QStringLiteral("%1 came back as %2")
                                 .arg(QString::fromLatin1(bytes.toHex(' ')),
                                      QString::fromLatin1(back.toHex(' ')))));
    }
}

// Valid UTF-8 gives its plain characters; each byte that is not part of a valid sequence gives
// one lone low surrogate, a character that no keyboard types and no valid text holds.
void TestCodePage::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("French") << QByteArray("\xC3\xA9t\xC3\xA9") << QStringLiteral("été");
    QTest::newRow("CR LF") << QByteArray("abc\r\n") << QStringLiteral("abc\r\n");
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << QStringView(u"a\0b", 3).toString();
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBFx") << QStringLiteral("\uFEFFx");
    QTest::newRow("four-byte character")
        << QByteArray("\xF0\x9F\x98\x80") << QString::fromUcs4(U"\U0001F600", 1);
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xE9") << QStringLiteral("caf") + escaped(0xE9);
    QTest::newRow("cut sequence at end") << QByteArray("\xE2\x82") << escaped(0xE2) + escaped(0x82);
    QTest::newRow("cut sequence then ASCII") << QByteArray("\xC3"
                                                           "a")
                                             << escaped(0xC3) + QStringLiteral("a");
    QTest::newRow("valid after invalid")
        << QByteArray("\xFF\xC3\xA9") << escaped(0xFF) + QStringLiteral("é");
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << escaped(0xC0) + escaped(0xAF);
    QTest::newRow("encoded escape")
        << QByteArray("\xED\xB2\x80") << escaped(0xED) + escaped(0xB2) + escaped(0x80);
}

void TestCodePage::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CodePage::toText(bytes), text);
}

// Whatever a user can type (valid text) is stored as its UTF-8 and read back unchanged.
void TestCodePage::typedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("French") << QStringLiteral("Noël à l'école, cœur, « guillemets »");
    QTest::newRow("line breaks") << QStringLiteral("a\r\nb\nc\rd\u2028e\u2029");
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b");
    QTest::newRow("replacement character") << QStringLiteral("\uFFFD");
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600\U0001F4D3", 2);
}

void TestCodePage::typedText()
{
    QFETCH(QString, text);
    const QByteArray bytes = CodePage::toBytes(text);
    QCOMPARE(bytes, text.toUtf8());
    QCOMPARE(CodePage::toText(bytes), text);
    // Saved into a note of either code page, the text reads back unchanged.
    for (const NoteCoding coding : {NoteCoding::Utf8, NoteCoding::Windows1252})
        QCOMPARE(CodePage::noteText(CodePage::noteBytes(text, coding).bytes).text, text);
}

// Each byte of a Windows-1252 note is the character Windows gives it, the five it leaves
// undefined included, and each character goes back to its byte.
void TestCodePage::windows1252Characters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("sentence") << WindowsSentence << Sentence;
    QTest::newRow("quotes and dashes")
        << QByteArray("\x91\x92\x93\x94\x96\x97\x85") << QStringLiteral("‘’“”–—…");
    QTest::newRow("letters of 0x80-0x9F")
        << QByteArray("\x83\x8A\x8C\x8E\x9A\x9C\x9E\x9F") << QStringLiteral("ƒŠŒŽšœžŸ");
    QTest::newRow("signs of 0x80-0x9F")
        << QByteArray("\x80\x82\x84\x86\x87\x88\x89\x8B\x95\x98\x99\x9B")
        << QStringLiteral("€‚„†‡ˆ‰‹•˜™›");
    QTest::newRow("undefined bytes")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("0xA0-0xFF") << QByteArray("\xA0\xAB\xBB\xC0\xC9\xE0\xFF")
                               << QStringLiteral("\u00A0«»ÀÉàÿ");
}

void TestCodePage::windows1252Characters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const NoteText note = CodePage::noteText(bytes);
    QCOMPARE(note.text, text);
    QCOMPARE(note.coding, NoteCoding::Windows1252);
    QCOMPARE(CodePage::noteBytes(text, NoteCoding::Windows1252).bytes, bytes);
}

// Which code page a note is read in. Valid UTF-8 is UTF-8; bytes that are not are read in the
// code page that more of them belong to, ties going to UTF-8.
void TestCodePage::noteReading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<NoteCoding>("coding");
    const NoteCoding utf8 = NoteCoding::Utf8;
    const NoteCoding windows = NoteCoding::Windows1252;
    QTest::newRow("empty") << QByteArray() << QString() << utf8;
    QTest::newRow("ASCII") << QByteArray("abc\r\n") << QStringLiteral("abc\r\n") << utf8;
    QTest::newRow("UTF-8") << Sentence.toUtf8() << Sentence << utf8;
    QTest::newRow("Windows-1252 with CR LF") << WindowsSentence + "\r\n"
                                             << Sentence + QStringLiteral("\r\n") << windows;
    // "é" before a no-break space and "»" is a valid UTF-8 sequence, outnumbered here.
    QTest::newRow("Windows-1252 with a UTF-8 sequence")
        << QByteArray("\xAB\xA0Libert\xE9\xA0\xBB") << QStringLiteral("«\u00A0Liberté\u00A0»")
        << windows;
    QTest::newRow("Windows-1252 note with UTF-8 added")
        << WindowsNoteWithUtf8 << Sentence + QStringLiteral("\r\nÃ©tÃ©") << windows;
    QTest::newRow("UTF-8 note with a stray byte")
        << Utf8NoteWithStray << QStringLiteral("Noël à l'école") + escaped(0x92) + u's' << utf8;
    QTest::newRow("as many of each")
        << QByteArray("\xC3\xA9\xE9") << QStringLiteral("é") + escaped(0xE9) << utf8;
    // A sequence cut short before a valid one: its two bytes are stray, outnumbering it.
    QTest::newRow("cut sequence before a valid one")
        << QByteArray("\xE2\x82\xC3\xA9") << QStringLiteral("â‚Ã©") << windows;
    QTest::newRow("four-byte sequence and a stray byte")
        << QByteArray("\xF0\x9F\x98\x80\xE9") << QString::fromUcs4(U"\U0001F600", 1) + escaped(0xE9)
        << utf8;
}

void TestCodePage::noteReading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(NoteCoding, coding);
    const NoteText note = CodePage::noteText(bytes);
    QCOMPARE(note.text, text);
    QCOMPARE(note.coding, coding);
}

// A text read from a Windows-1252 note is saved in it while the code page holds every character
// and its bytes read back as the same text; otherwise the whole note goes to UTF-8.
void TestCodePage::noteSaving_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<NoteCoding>("coding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<NoteCoding>("savedIn");
    const NoteCoding utf8 = NoteCoding::Utf8;
    const NoteCoding windows = NoteCoding::Windows1252;
    QTest::newRow("accents in Windows-1252") << Sentence + QStringLiteral(" été") << windows
                                             << WindowsSentence + " \xE9t\xE9" << windows;
    QTest::newRow("ASCII in Windows-1252")
        << QStringLiteral("abc") << windows << QByteArray("abc") << windows;
    QTest::newRow("Windows-1252 sequence outnumbered")
        << QStringLiteral("«\u00A0Liberté\u00A0»") << windows
        << QByteArray("\xAB\xA0Libert\xE9\xA0\xBB") << windows;
    QTest::newRow("emoji") << QStringLiteral("été ") + QString::fromUcs4(U"\U0001F600", 1)
                           << windows << QByteArray("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80") << utf8;
    QTest::newRow("Greek letter") << QStringLiteral("é λ") << windows
                                  << QByteArray("\xC3\xA9 \xCE\xBB") << utf8;
    QTest::newRow("C1 control without a byte")
        << QStringLiteral("é\u0080") << windows << QByteArray("\xC3\xA9\xC2\x80") << utf8;
    // In Windows-1252 these would be UTF-8 and read back as "é".
    QTest::newRow("bytes that read as UTF-8")
        << QStringLiteral("Ã©") << windows << QByteArray("\xC3\x83\xC2\xA9") << utf8;
    QTest::newRow("UTF-8 stays") << QStringLiteral("été") << utf8 << QByteArray("\xC3\xA9t\xC3\xA9")
                                 << utf8;
}

void TestCodePage::noteSaving()
{
    QFETCH(QString, text);
    QFETCH(NoteCoding, coding);
    QFETCH(QByteArray, bytes);
    QFETCH(NoteCoding, savedIn);
    const NoteBytes note = CodePage::noteBytes(text, coding);
    QCOMPARE(note.bytes, bytes);
    QCOMPARE(note.coding, savedIn);
    QCOMPARE(CodePage::noteText(note.bytes).text, text);
}

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
