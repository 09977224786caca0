#include "textboxaccessible.h"

#include "spellhighlighter.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

TextBoxAccessible::TextBoxAccessible(QWidget *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{}

QPlainTextEdit *TextBoxAccessible::box() const
{
    return static_cast<QPlainTextEdit *>(widget());
}

QTextCursor TextBoxAccessible::cursorAt(int offset) const
{
    QTextCursor cursor(box()->document());
    cursor.setPosition(std::clamp(offset, 0, characterCount()));
    return cursor;
}

QTextCursor TextBoxAccessible::range(int startOffset, int endOffset) const
{
    QTextCursor cursor = cursorAt(startOffset);
    cursor.setPosition(std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
    return cursor;
}

QString TextBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return box()->toPlainText();
    return QAccessibleWidget::text(t);
}

void TextBoxAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    if (!box()->isReadOnly())
        replaceText(0, characterCount(), text);
}

QAccessible::State TextBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    if (box()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    return state;
}

void *TextBoxAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void TextBoxAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = box()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int TextBoxAccessible::selectionCount() const
{
    return box()->textCursor().hasSelection() ? 1 : 0;
}

void TextBoxAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = box()->textCursor();
    cursor.clearSelection();
    box()->setTextCursor(cursor);
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        box()->setTextCursor(range(startOffset, endOffset));
}

int TextBoxAccessible::cursorPosition() const
{
    return box()->textCursor().position();
}

void TextBoxAccessible::setCursorPosition(int position)
{
    box()->setTextCursor(cursorAt(position));
}

QString TextBoxAccessible::text(int startOffset, int endOffset) const
{
    return range(startOffset, endOffset)
        .selectedText()
        .replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
}

QString TextBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    QTextCursor cursor = cursorAt(offset);
    QPair<int, int> boundaries = QAccessible::qAccessibleTextBoundaryHelper(cursor, boundaryType);
    cursor.setPosition(std::max(boundaries.first - 1, 0));
    boundaries = QAccessible::qAccessibleTextBoundaryHelper(cursor, boundaryType);
    *startOffset = boundaries.first;
    *endOffset = boundaries.second;
    return text(boundaries.first, boundaries.second);
}

QString TextBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int *startOffset, int *endOffset) const
{
    QTextCursor cursor = cursorAt(offset);
    QPair<int, int> boundaries = QAccessible::qAccessibleTextBoundaryHelper(cursor, boundaryType);
    cursor.setPosition(std::min(boundaries.second, characterCount()));
    boundaries = QAccessible::qAccessibleTextBoundaryHelper(cursor, boundaryType);
    *startOffset = boundaries.first;
    *endOffset = boundaries.second;
    return text(boundaries.first, boundaries.second);
}

QString TextBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int *startOffset, int *endOffset) const
{
    const QTextCursor cursor = cursorAt(offset);
    const QPair<int, int> boundaries =
        QAccessible::qAccessibleTextBoundaryHelper(cursor, boundaryType);
    *startOffset = boundaries.first;
    *endOffset = boundaries.second;
    return text(boundaries.first, boundaries.second);
}

int TextBoxAccessible::characterCount() const
{
    return box()->document()->characterCount() - 1;
}

QRect TextBoxAccessible::characterRect(int offset) const
{
    const QString character = text(offset, offset + 1);
    if (offset < 0 || character.isEmpty())
        return {};
    const QTextCursor cursor = cursorAt(offset);
    const QRect caret = box()->cursorRect(cursor);
    const QFontMetrics metrics(cursor.charFormat().font());
    QRect rect(caret.topLeft(), QSize(metrics.horizontalAdvance(character), caret.height()));
    rect.moveTo(box()->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

int TextBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint inViewport = box()->viewport()->mapFromGlobal(point);
    if (!box()->viewport()->rect().contains(inViewport))
        return -1;
    return box()->cursorForPosition(inViewport).position();
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Shows the range by the scroll bars alone: the cursor stays where the user left it.
    const QRect start = box()->cursorRect(cursorAt(startIndex));
    const QRect end = box()->cursorRect(cursorAt(endIndex));
    const QRect shown = box()->viewport()->rect();
    QScrollBar *vertical = box()->verticalScrollBar();
    QScrollBar *horizontal = box()->horizontalScrollBar();
    // The vertical bar counts lines, the horizontal one pixels.
    const int lineHeight = std::max(start.height(), 1);
    if (start.top() < shown.top() || end.bottom() > shown.bottom())
        vertical->setValue(vertical->value() + (start.top() - shown.top()) / lineHeight);
    if (start.left() < shown.left() || end.right() > shown.right())
        horizontal->setValue(horizontal->value() + start.left() - shown.left());
}

QString TextBoxAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // -2 is the cursor; the end of the text, or -1, are read as its last character.
    if (offset == -2)
        offset = cursorPosition();
    const int count = characterCount();
    if (offset == -1 || offset == count)
        offset = count - 1;
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }

    // One line's run of characters with the same attributes: the whole line but for its
    // misspelled words, each of which is a run of its own.
    const QTextBlock block = box()->document()->findBlock(offset);
    const int column = offset - block.position();
    int runStart = 0;
    int runEnd = block.length();
    bool misspelled = false;
    const QList<QTextLayout::FormatRange> ranges = SpellHighlighter::isMarked(block)
                                                       ? block.layout()->formats()
                                                       : QList<QTextLayout::FormatRange>();
    for (const QTextLayout::FormatRange &marked : ranges) {
        if (!SpellHighlighter::marksMisspelling(marked.format))
            continue;
        const int markedEnd = marked.start + marked.length;
        if (column >= marked.start && column < markedEnd) {
            runStart = marked.start;
            runEnd = markedEnd;
            misspelled = true;
            break;
        }
        if (markedEnd <= column)
            runStart = std::max(runStart, markedEnd);
        else
            runEnd = std::min(runEnd, marked.start);
    }
    *startOffset = block.position() + runStart;
    *endOffset = block.position() + runEnd;

    // The attributes Qt gives a plain text box, the one font of the box.
    const QFont font = box()->font();
    QString family = font.family();
    for (const QChar special : {u'\\', u':', u',', u'=', u';', u'"'})
        family.replace(special, QStringLiteral("\\") + special);
    QString attributes = QStringLiteral("font-family:\"%1\";").arg(family);
    if (font.pointSize() > 0)
        attributes += QStringLiteral("font-size:%1pt;").arg(font.pointSize());
    attributes += QStringLiteral("font-style:normal;font-weight:normal;text-position:baseline;");
    if (misspelled)
        attributes += QStringLiteral("invalid:spelling;");
    return attributes;
}

void TextBoxAccessible::deleteText(int startOffset, int endOffset)
{
    range(startOffset, endOffset).removeSelectedText();
}

void TextBoxAccessible::insertText(int offset, const QString &text)
{
    cursorAt(offset).insertText(text);
}

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    range(startOffset, endOffset).insertText(text);
}
