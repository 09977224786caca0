#include "textbox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextBlock>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr char16_t FrameStartMark = 0xFDD0;
constexpr char16_t FrameEndMark = 0xFDD1;

// Each line break's form rides on the character format of its block separator, so that the
// document itself carries it through every edit, undo and redo.
constexpr int BreakProperty = QTextFormat::UserProperty;

} // namespace

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!m_putting && (removed != 0 || added != 0))
            emit edited();
    });
}

QStringView TextBox::breakText(LineBreak lineBreak)
{
    static constexpr char16_t crLf[] = u"\r\n";
    static constexpr char16_t marks[] = {u'\n', u'\r', QChar::ParagraphSeparator, FrameStartMark,
                                         FrameEndMark};
    switch (lineBreak) {
    case LineBreak::CrLf:
        return QStringView(crLf, 2);
    case LineBreak::Lf:
        return QStringView(&marks[0], 1);
    case LineBreak::Cr:
        return QStringView(&marks[1], 1);
    case LineBreak::ParagraphSeparator:
        return QStringView(&marks[2], 1);
    case LineBreak::FrameStart:
        return QStringView(&marks[3], 1);
    case LineBreak::FrameEnd:
        return QStringView(&marks[4], 1);
    }
    return {};
}

TextBox::LineBreak TextBox::breakAfter(const QTextBlock &block) const
{
    // A block's char format is the format of the separator in front of it.
    const QTextCharFormat format = block.next().charFormat();
    if (!format.hasProperty(BreakProperty))
        return m_usualBreak;
    return LineBreak(format.intProperty(BreakProperty));
}

QString TextBox::text() const
{
    // The document separates its blocks with U+2029 and holds no other U+2029.
    const QString raw = document()->toRawText();
    QString text;
    text.reserve(raw.size() + document()->blockCount());
    qsizetype start = 0;
    for (QTextBlock block = document()->begin(); block.next().isValid(); block = block.next()) {
        const qsizetype end = raw.indexOf(QChar::ParagraphSeparator, start);
        if (end < 0)
            break;
        text.append(QStringView(raw).sliced(start, end - start));
        text.append(breakText(breakAfter(block)));
        start = end + 1;
    }
    text.append(QStringView(raw).sliced(start));
    return text;
}

void TextBox::putText(const QString &text)
{
    std::vector<LineBreak> breaks;
    QString blocks;
    blocks.reserve(text.size());
    qsizetype lineStart = 0;
    const auto endLine = [&](qsizetype end, LineBreak lineBreak) {
        blocks.append(QStringView(text).sliced(lineStart, end - lineStart));
        blocks.append(QChar::ParagraphSeparator);
        breaks.push_back(lineBreak);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                endLine(i, LineBreak::CrLf);
                ++i;
            } else {
                endLine(i, LineBreak::Cr);
            }
            break;
        case u'\n':
            endLine(i, LineBreak::Lf);
            break;
        case QChar::ParagraphSeparator:
            endLine(i, LineBreak::ParagraphSeparator);
            break;
        case FrameStartMark:
            endLine(i, LineBreak::FrameStart);
            break;
        case FrameEndMark:
            endLine(i, LineBreak::FrameEnd);
            break;
        default:
            continue;
        }
        lineStart = i + 1;
    }
    blocks.append(QStringView(text).sliced(lineStart));

    std::array<qsizetype, 6> counts{};
    for (const LineBreak lineBreak : breaks)
        ++counts[std::size_t(lineBreak)];
    m_usualBreak = LineBreak(std::max_element(counts.begin(), counts.end()) - counts.begin());

    const QScopedValueRollback putting(m_putting, true);
    // setPlainText gives every character the cursor's format, which may carry a mark from the
    // last note: start from a plain one.
    setTextCursor(QTextCursor(document()));
    setCurrentCharFormat(QTextCharFormat());
    setPlainText(blocks);
    if (counts[std::size_t(m_usualBreak)] == qsizetype(breaks.size()))
        return;
    // Mark the breaks of the other forms, out of the undo history that setPlainText cleared.
    document()->setUndoRedoEnabled(false);
    QTextBlock block = document()->begin().next();
    for (const LineBreak lineBreak : breaks) {
        if (lineBreak != m_usualBreak) {
            QTextCharFormat format = block.charFormat();
            format.setProperty(BreakProperty, int(lineBreak));
            QTextCursor(block).setBlockCharFormat(format);
        }
        block = block.next();
    }
    document()->setUndoRedoEnabled(true);
}

void TextBox::insertTyped(QTextCursor &cursor, const QString &text)
{
    QTextCharFormat format = cursor.charFormat();
    format.setProperty(BreakProperty, int(LineBreak::CrLf));
    cursor.insertText(text, format);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // Enter and Shift+Enter (which would put a U+2028 in the text) both start a new line, whose
    // break is CR LF whatever the breaks around it.
    if (!isReadOnly() && (event->matches(QKeySequence::InsertParagraphSeparator) ||
                          event->matches(QKeySequence::InsertLineSeparator))) {
        QTextCursor cursor = textCursor();
        insertTyped(cursor, QStringLiteral("\n"));
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText())
        return;
    QTextCursor cursor = textCursor();
    insertTyped(cursor, source->text());
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData *TextBox::createMimeDataFromSelection() const
{
    // The document's own copy turns no-break spaces into spaces; this one keeps every character
    // and gives each line break as a new line.
    auto *data = new QMimeData;
    data->setText(textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    return data;
}
