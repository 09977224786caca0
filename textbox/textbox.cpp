#include "textbox.h"

#include "controlwords.h"
#include "dictionary.h"
#include "spellhighlighter.h"
#include "spellingsetting.h"
#include "spellingwords.h"
#include "textboxaccessible.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextFrame>

#include <algorithm>
#include <array>

namespace {

// Each line break's form rides on the character format of its block separator, so that the
// document itself carries it through every edit, undo and redo.
constexpr int BreakProperty = QTextFormat::UserProperty;

// The form of the breaks that carry no mark, on the root frame of the document as putText
// filled it.
constexpr char UsualBreakProperty[] = "usualLineBreak";

// What the box's own copies and drags carry besides the text: the text with each break in its
// own form, and which box it comes from.
constexpr QLatin1StringView ExactTextFormat("application/x-orvane-exact-text");
constexpr QLatin1StringView SourceBoxFormat("application/x-orvane-source-box");

// Qt redraws every visible line whole, however long, each time the cursor blinks: about 40 ns
// a character. While a line is longer than this, the cursor stays on instead.
constexpr int LongLineLength = 10'000;

// Posted to the box by its first paint.
constexpr auto LoadSpellingEvent = QEvent::Type(QEvent::User);

// At most this many suggestions head the context menu.
constexpr qsizetype MenuSuggestions = 8;

} // namespace

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                if (m_putting)
                    return;
                if (removed != 0 || added != 0)
                    emit edited();
                watchLineLengths(position, removed, added);
            });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextBox::keepTypingCrLf);

    QAccessible::installFactory(&TextBox::createAccessible);
    // The dictionary takes some tens of milliseconds to load: not before the first picture.
    viewport()->installEventFilter(this);
    // Lines scrolled into view are checked before the idle checking reaches them.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (checksSpelling())
            m_highlighter->checkNow(firstVisibleBlock(), lastVisibleBlock());
    });
}

TextBox::~TextBox()
{
    // It checks with the dictionary, which goes before the document that holds it.
    delete m_highlighter;
    setCursorSteady(false);
}

bool TextBox::event(QEvent *event)
{
    const bool handled = QPlainTextEdit::event(event);
    // The frame is the box's own paint; its viewport and scroll bars cover the rest.
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        const int width = std::max(frameWidth(), 1);
        QPen pen(palette().color(QPalette::Text), width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const qreal inset = width / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
    return handled;
}

QAccessibleInterface *TextBox::createAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String(staticMetaObject.className()))
        return nullptr;
    return new TextBoxAccessible(static_cast<QWidget *>(object));
}

void TextBox::setSpellingLanguages(const QStringList &languages)
{
    m_spellingLanguages = languages;
}

bool TextBox::hasDictionary() const
{
    return m_dictionary != nullptr;
}

bool TextBox::checksSpelling() const
{
    return m_highlighter != nullptr && m_highlighter->isChecking();
}

bool TextBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::Paint) {
        viewport()->removeEventFilter(this);
        // Posted, so that it comes once the painted picture is on the screen.
        QCoreApplication::postEvent(this, new QEvent(LoadSpellingEvent));
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void TextBox::customEvent(QEvent *event)
{
    if (event->type() == LoadSpellingEvent)
        loadSpelling();
}

void TextBox::loadSpelling()
{
    if (m_spellingLoaded)
        return;
    m_spellingLoaded = true;
    m_dictionary =
        Dictionary::open(m_spellingLanguages.isEmpty() ? dictionaryLanguages(QLocale::system())
                                                       : m_spellingLanguages);
    if (m_dictionary != nullptr && spellingWanted())
        setCheckingSpelling(true);
}

void TextBox::setCheckingSpelling(bool checking)
{
    if (checking == checksSpelling())
        return;
    if (m_highlighter == nullptr)
        m_highlighter = new SpellHighlighter(document(), *m_dictionary);
    m_highlighter->setChecking(checking);
    if (checking)
        checkShownFirst();
}

QTextBlock TextBox::lastVisibleBlock() const
{
    return cursorForPosition(QPoint(0, viewport()->height() - 1)).block();
}

void TextBox::checkShownFirst()
{
    const QTextBlock first = firstVisibleBlock();
    const QTextBlock last = lastVisibleBlock();
    m_highlighter->checkNow(first, last);
    // Shown from its start, as a filled box is, the note's lines shown are not checked twice.
    m_highlighter->checkAllWhenIdle(first == document()->begin() ? last.next()
                                                                 : document()->begin());
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu key opens the menu for the word at the cursor, the mouse for the word under the
    // pointer.
    const QTextCursor at = event->reason() == QContextMenuEvent::Mouse
                               ? cursorForPosition(event->pos())
                               : textCursor();
    QMenu *menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    addSpellingActions(menu, at);
    menu->popup(event->globalPos());
}

QTextCursor TextBox::misspelledWordAt(const QTextCursor &cursor) const
{
    QTextCursor word(document());
    const QTextBlock block = cursor.block();
    if (!checksSpelling() || block.length() > SpellHighlighter::LongestCheckedLine)
        return word;
    const int column = cursor.positionInBlock();
    for (const WordSpan &span : misspelledWords(block.text(), *m_dictionary)) {
        if (column >= span.start && column <= span.start + span.length) {
            word.setPosition(block.position() + int(span.start));
            word.setPosition(block.position() + int(span.start + span.length),
                             QTextCursor::KeepAnchor);
        }
    }
    return word;
}

void TextBox::addSpellingActions(QMenu *menu, const QTextCursor &cursor)
{
    // A menu opened before the dictionary's load, just after the start, has it at once.
    loadSpelling();
    QAction *qtsFirst = menu->actions().value(0);
    if (m_dictionary == nullptr) {
        auto *none = new QAction(DiaryWords::noDictionaryEntry(), menu);
        none->setEnabled(false);
        menu->insertAction(qtsFirst, none);
        menu->insertSeparator(qtsFirst);
        return;
    }
    const QTextCursor misspelled = misspelledWordAt(cursor);
    if (misspelled.hasSelection()) {
        const QString word = misspelled.selectedText();
        const QStringList suggestions = m_dictionary->suggestions(word).mid(0, MenuSuggestions);
        for (const QString &suggestion : suggestions) {
            auto *replace = new QAction(suggestion, menu);
            connect(replace, &QAction::triggered, this, [this, misspelled, suggestion] {
                QTextCursor replaced = misspelled;
                insertTyped(replaced, suggestion);
                setTextCursor(replaced);
            });
            menu->insertAction(qtsFirst, replace);
        }
        if (suggestions.isEmpty()) {
            auto *none = new QAction(DiaryWords::noSuggestionEntry(), menu);
            none->setEnabled(false);
            menu->insertAction(qtsFirst, none);
        }
        auto *add = new QAction(DiaryWords::addToDictionaryEntry(), menu);
        connect(add, &QAction::triggered, this, [this, word] {
            m_dictionary->add(word);
            if (checksSpelling())
                checkShownFirst();
        });
        menu->insertAction(qtsFirst, add);
    }
    auto *check = new QAction(DiaryWords::checkSpellingEntry(), menu);
    check->setCheckable(true);
    check->setChecked(checksSpelling());
    connect(check, &QAction::toggled, this, [this](bool checking) {
        setCheckingSpelling(checking);
        if (!setSpellingWanted(checking))
            emit spellingSettingNotSaved();
    });
    menu->insertAction(qtsFirst, check);
    menu->insertSeparator(qtsFirst);
}

LineBreak TextBox::usualBreak() const
{
    const QVariant usual = document()->rootFrame()->property(UsualBreakProperty);
    return usual.isValid() ? LineBreak(usual.toInt()) : LineBreak::CrLf;
}

LineBreak TextBox::breakAfter(const QTextBlock &block) const
{
    // A block's char format is the format of the separator in front of it.
    const QTextCharFormat format = block.next().charFormat();
    if (!format.hasProperty(BreakProperty))
        return usualBreak();
    return LineBreak(format.intProperty(BreakProperty));
}

QString TextBox::textBetween(int from, int to) const
{
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    // The document separates its blocks with U+2029 and holds no other U+2029.
    const QString raw = cursor.selectedText();
    QString exact;
    exact.reserve(raw.size());
    QTextBlock block = document()->findBlock(from);
    qsizetype start = 0;
    for (qsizetype end = 0; (end = raw.indexOf(QChar::ParagraphSeparator, start)) >= 0;
         start = end + 1) {
        exact.append(QStringView(raw).sliced(start, end - start));
        exact.append(breakText(breakAfter(block)));
        block = block.next();
    }
    exact.append(QStringView(raw).sliced(start));
    return exact;
}

QString TextBox::text() const
{
    return textBetween(0, document()->characterCount() - 1);
}

void TextBox::putText(const QString &text)
{
    const SplitText split = splitLines(text);
    {
        const QScopedValueRollback putting(m_putting, true);
        // The new text is checked from the lines shown, after it is in.
        if (checksSpelling())
            m_highlighter->setDeferring(true);
        fill(split);
        if (checksSpelling()) {
            m_highlighter->setDeferring(false);
            checkShownFirst();
        }
    }
    keepTypingCrLf();
    setCursorSteady(std::any_of(split.lines.begin(), split.lines.end(),
                                [](const QString &line) { return line.size() > LongLineLength; }));
}

void TextBox::fill(const SplitText &split)
{
    std::array<qsizetype, std::size(LineBreakForms)> counts{};
    for (const LineBreak lineBreak : split.breaks)
        ++counts[std::size_t(lineBreak)];
    const auto usual = LineBreak(std::max_element(counts.begin(), counts.end()) - counts.begin());

    // setPlainText gives every character the cursor's format, which carries a mark: start from
    // a plain one, in an emptied box, where the cursor stands at the start already; moved in the
    // old text, it would lay its line out again (a third of a second for the longest line).
    if (!document()->isEmpty())
        setPlainText(QString());
    setCurrentCharFormat(QTextCharFormat());
    setPlainText(split.lines.join(QChar::ParagraphSeparator));
    document()->rootFrame()->setProperty(UsualBreakProperty, int(usual));
    if (counts[std::size_t(usual)] == split.breaks.size())
        return;
    // Mark the breaks of the other forms, out of the undo history that setPlainText cleared.
    document()->setUndoRedoEnabled(false);
    QTextBlock block = document()->begin().next();
    for (const LineBreak lineBreak : split.breaks) {
        if (lineBreak != usual) {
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

void TextBox::insertKeepingBreaks(QTextCursor &cursor, const QString &text)
{
    const SplitText split = splitLines(text);
    QTextCharFormat format = cursor.charFormat();
    cursor.beginEditBlock();
    for (qsizetype line = 0; line < split.lines.size(); ++line) {
        cursor.insertText(split.lines[line], format);
        if (line < split.breaks.size()) {
            format.setProperty(BreakProperty, int(split.breaks[line]));
            cursor.insertBlock(cursor.blockFormat(), format);
        }
    }
    cursor.endEditBlock();
}

void TextBox::keepTypingCrLf()
{
    // What Qt inserts by its own routes takes the cursor's format, which is the format of the
    // character before it: at the start of an empty line, the mark of the break above. A CR LF
    // mark there makes every such break CR LF. With a selection the format would go onto the
    // selected text, so it waits.
    if (m_putting || textCursor().hasSelection())
        return;
    QTextCharFormat format = currentCharFormat();
    if (format.hasProperty(BreakProperty) &&
        LineBreak(format.intProperty(BreakProperty)) == LineBreak::CrLf)
        return;
    format.setProperty(BreakProperty, int(LineBreak::CrLf));
    setCurrentCharFormat(format);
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

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    // Some input methods and dictation tools commit a line break: it is typed like Enter's.
    if (isReadOnly() || !hasLineBreak(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (event->replacementLength() > 0) {
        cursor.setPosition(cursor.position() + event->replacementStart());
        cursor.setPosition(cursor.position() + event->replacementLength(), QTextCursor::KeepAnchor);
    }
    insertTyped(cursor, event->commitString());
    cursor.endEditBlock();
    setTextCursor(cursor);
    // The text still being composed, if any, goes on as usual.
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&composing);
    ensureCursorVisible();
    event->accept();
}

QByteArray TextBox::boxId() const
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
           QByteArray::number(quintptr(this), 16);
}

QString TextBox::movedText(const QDropEvent *event) const
{
    // A move from this very box, of the text still selected in it (the selection stays until
    // the drop): anything else is a paste.
    const QMimeData *data = event->mimeData();
    const QTextCursor selection = textCursor();
    if (event->dropAction() != Qt::MoveAction || !selection.hasSelection() ||
        data->data(SourceBoxFormat) != boxId())
        return {};
    const QByteArray bytes = data->data(ExactTextFormat);
    QString moved(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
    if (moved != textBetween(selection.selectionStart(), selection.selectionEnd()))
        return {};
    return moved;
}

void TextBox::dropEvent(QDropEvent *event)
{
    const QScopedValueRollback moving(m_movedText, movedText(event));
    const QScopedValueRollback from(m_movedFrom, textCursor());
    QPlainTextEdit::dropEvent(event);
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText())
        return;
    QTextCursor cursor = textCursor();
    if (m_movedText.isNull()) {
        insertTyped(cursor, source->text());
    } else {
        // Qt takes the selection away first when it knows the drag is the box's own; when it
        // does not, the moved text goes from where it was, unless it is dropped onto itself.
        if (m_movedFrom.hasSelection() && cursor.position() > m_movedFrom.selectionStart() &&
            cursor.position() < m_movedFrom.selectionEnd())
            return;
        insertKeepingBreaks(cursor, m_movedText);
        m_movedFrom.removeSelectedText();
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData *TextBox::createMimeDataFromSelection() const
{
    // The document's own copy turns no-break spaces into spaces; this one keeps every character
    // and gives each line break as a new line.
    const QTextCursor selection = textCursor();
    auto *data = new QMimeData;
    data->setText(selection.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    const QString exact = textBetween(selection.selectionStart(), selection.selectionEnd());
    data->setData(ExactTextFormat, QByteArray(reinterpret_cast<const char *>(exact.constData()),
                                              exact.size() * qsizetype(sizeof(QChar))));
    data->setData(SourceBoxFormat, boxId());
    return data;
}

void TextBox::watchLineLengths(int position, int removed, int added)
{
    // An edit can lengthen only the lines it touches, but removing text can take the one long
    // line away from anywhere.
    const bool rescan = m_cursorSteady && removed > 0;
    if (m_cursorSteady && !rescan)
        return;
    QTextBlock block = rescan ? document()->begin() : document()->findBlock(position);
    const QTextBlock end = rescan ? QTextBlock() : document()->findBlock(position + added).next();
    bool longLine = false;
    for (; !longLine && block.isValid() && block != end; block = block.next())
        longLine = block.length() > LongLineLength;
    setCursorSteady(longLine);
}

void TextBox::setCursorSteady(bool steady)
{
    if (steady == m_cursorSteady)
        return;
    m_cursorSteady = steady;
    // The box is the diary's only text field: the application's flash time is its own. A
    // negative time gives back the desktop's.
    QGuiApplication::styleHints()->setCursorFlashTime(steady ? 0 : -1);
}
