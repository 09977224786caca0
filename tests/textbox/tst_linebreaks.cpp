#include "linebreaks.h"

#include <QTest>

// Cutting a note's text at its line breaks, each break in its own form.
class TestLineBreaks : public QObject
{
    Q_OBJECT

private slots:
    void splitLines_data();
    void splitLines();
};

void TestLineBreaks::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<LineBreak>>("breaks");

    using enum LineBreak;
    const auto row = [](const char *tag, QStringView text, QStringList lines,
                        QList<LineBreak> breaks) {
        QTest::newRow(tag) << text.toString() << lines << breaks;
    };
    row("empty", u"", {""}, {});
    row("one line", u"une ligne", {"une ligne"}, {});
    row("CR LF", u"a\r\nb", {"a", "b"}, {CrLf});
    row("lone LF", u"a\nb", {"a", "b"}, {Lf});
    row("lone CR", u"a\rb", {"a", "b"}, {Cr});
    row("paragraph separator", u"a\u2029b", {"a", "b"}, {ParagraphSeparator});
    row("frame start mark", u"a\uFDD0b", {"a", "b"}, {FrameStart});
    row("frame end mark", u"a\uFDD1b", {"a", "b"}, {FrameEnd});
    row("break at the end", u"a\r\n", {"a", ""}, {CrLf});
    row("only breaks", u"\n\n", {"", "", ""}, {Lf, Lf});
    row("CR before CR LF", u"\r\r\n", {"", "", ""}, {Cr, CrLf});
    row("LF CR is two breaks", u"a\n\rb", {"a", "", "b"}, {Lf, Cr});
    row("CR LF LF", u"a\r\n\nb", {"a", "", "b"}, {CrLf, Lf});
    row("every form", u"1\r\n2\n3\r4\u20295\uFDD06\uFDD17", {"1", "2", "3", "4", "5", "6", "7"},
        {CrLf, Lf, Cr, ParagraphSeparator, FrameStart, FrameEnd});
    row("line separator and next line stay in the line", u"a\u2028b\u0085c",
        {QString::fromUtf16(u"a\u2028b\u0085c")}, {});
    const QStringView controls(u"a\u0000b\fc\vd", 7);
    row("NUL, form feed and vertical tab stay in the line", controls, {controls.toString()}, {});
    row("lone surrogates stay", u"\xDC80\r\n\xD800",
        {QString(QChar(0xDC80)), QString(QChar(0xD800))}, {CrLf});
}

void TestLineBreaks::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QList<LineBreak>, breaks);

    const SplitText split = ::splitLines(text);
    QCOMPARE(split.lines, lines);
    QCOMPARE(split.breaks, breaks);
    QCOMPARE(hasLineBreak(text), !breaks.isEmpty());

    // The lines and their breaks are the whole text.
    QString joined = split.lines.constFirst();
    for (qsizetype i = 0; i < split.breaks.size(); ++i)
        joined += breakText(split.breaks[i]).toString() + split.lines[i + 1];
    QCOMPARE(joined, text);
}

QTEST_APPLESS_MAIN(TestLineBreaks)
#include "tst_linebreaks.moc"
