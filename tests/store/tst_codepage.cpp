#include "codepage.h"

#include <QRandomGenerator>
#include <QTest>

// Bytes of a note on disk and the text the box holds must be exact inverses, whatever the bytes.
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
};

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
        const QByteArray back = CodePage::toBytes(CodePage::toText(bytes));
        if (back != bytes)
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
}

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
