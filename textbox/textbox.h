#pragma once

#include "linebreaks.h"

#include <QPlainTextEdit>

class QTextBlock;
class QTextCursor;

// The diary's text box. It hands back exactly the text it was given: every line break keeps the
// form it came in (CR LF, lone LF, lone CR, or a character the document itself takes for a
// paragraph or frame mark), and a break the user types, pastes, drops in or sends through an
// input method is CR LF. Text moved within the box keeps its breaks. No other character is
// changed.
//
// Each break's form rides on the character format of its block separator, so that the document
// itself carries it through every edit, undo and redo. A separator without a mark has the usual
// form of the note, which is kept on the document's root frame: every other way of filling the
// box (setPlainText, clear, document()->setPlainText) replaces that frame, and what it fills
// reads back with CR LF breaks, as if typed.
//
// Its frame is drawn in the text's colour while it holds the focus, which the caret alone,
// thin and blinking, shows poorly.
class TextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);
    ~TextBox() override;

    // The whole content, with each line break in its own form.
    QString text() const;

    // Replaces the whole content and clears the undo history; this is not an edit.
    void putText(const QString &text);

signals:
    // The user changed the content: typing, deleting, pasting, cutting, undoing, redoing.
    void edited();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // Fills the document with the lines, marking each break that is not of the usual form.
    void fill(const SplitText &split);
    LineBreak usualBreak() const;
    LineBreak breakAfter(const QTextBlock &block) const;
    // The text between two positions of the document, each line break in its own form.
    QString textBetween(int from, int to) const;
    void insertTyped(QTextCursor &cursor, const QString &text);
    void insertKeepingBreaks(QTextCursor &cursor, const QString &text);
    void keepTypingCrLf();
    QByteArray boxId() const;
    QString movedText(const QDropEvent *event) const;
    void watchLineLengths(int position, int removed, int added);
    void setCursorSteady(bool steady);

    bool m_putting = false;
    // While text moved within the box is dropped: that text, and the selection it comes from.
    QString m_movedText;
    QTextCursor m_movedFrom;
    bool m_cursorSteady = false;
};
