#pragma once

#include "linebreaks.h"

#include <QPlainTextEdit>

#include <memory>

class Dictionary;
class QAccessibleInterface;
class QMenu;
class QTextBlock;
class QTextCursor;
class SpellHighlighter;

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
// Once the box has painted for the first time it loads the spelling dictionary of the first of
// its languages that is installed, and underlines the misspelled words unless the user turned
// checking off; the underlines are no part of the text, of its formats or of its undo history.
// Its context menu begins with the suggestions for the word under the pointer (the cursor's,
// from the menu key), "Ajouter au dictionnaire" and "Vérifier l'orthographe".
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

    // The languages whose dictionary the box loads, best first; by default the desktop's, then
    // French. Set before the box is first painted.
    void setSpellingLanguages(const QStringList &languages);
    // Whether a dictionary was found, and whether the box underlines the words it does not
    // know. Both false until the dictionary is loaded.
    bool hasDictionary() const;
    bool checksSpelling() const;

signals:
    // The user changed the content: typing, deleting, pasting, cutting, undoing, redoing.
    void edited();
    // The user turned checking on or off, and the choice could not be kept for the next start.
    void spellingSettingNotSaved();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    static QAccessibleInterface *createAccessible(const QString &className, QObject *object);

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
    void loadSpelling();
    void setCheckingSpelling(bool checking);
    // Checks the lines shown now, then the rest while idle.
    void checkShownFirst();
    QTextBlock lastVisibleBlock() const;
    // The misspelled word around cursor, selected; no selection when there is none.
    QTextCursor misspelledWordAt(const QTextCursor &cursor) const;
    // Puts the spelling entries at the head of menu, for the word around cursor.
    void addSpellingActions(QMenu *menu, const QTextCursor &cursor);

    bool m_putting = false;
    // While text moved within the box is dropped: that text, and the selection it comes from.
    QString m_movedText;
    QTextCursor m_movedFrom;
    bool m_cursorSteady = false;
    // None: the desktop's language, then French.
    QStringList m_spellingLanguages;
    bool m_spellingLoaded = false;
    std::unique_ptr<Dictionary> m_dictionary;
    SpellHighlighter *m_highlighter = nullptr;
};
