#pragma once

#include <QObject>
#include <QTimer>

class Dictionary;
class QTextBlock;
class QTextCharFormat;
class QTextDocument;

// Underlines the misspelled words of a document with Qt's spell-check underline. The marks
// live in the layout of each line, never in the document: its text, its formats, its undo
// history and its modified state stay as they were, and it tells of no change.
//
// Lines that change are checked at once, but for a large paste, which is checked while idle;
// the rest of a document, when it is filled or when checking starts, is checked in small steps
// while the application is idle, the lines shown first. Lines longer than LongestCheckedLine are
// not checked.
//
// Qt's QSyntaxHighlighter would do the same, but it goes through every line of the document
// each time the box is filled, giving each its own layout (a 1 MB note then takes a third
// longer to show), and tells of a change of the whole text as it goes.
class SpellHighlighter : public QObject
{
    Q_OBJECT

public:
    static constexpr int LongestCheckedLine = 10'000;

    SpellHighlighter(QTextDocument *document, const Dictionary &dictionary);

    // Turned off, the highlighter takes every underline away and checks nothing until it is
    // turned on again.
    void setChecking(bool checking);
    bool isChecking() const;
    // While deferring, changed lines are left unchecked: the document is being filled.
    void setDeferring(bool deferring);
    // Checks the lines from first to last now.
    void checkNow(const QTextBlock &first, const QTextBlock &last);
    // Checks the document again from its start, or from the line from on, in small steps while
    // idle.
    void checkAllWhenIdle();
    void checkAllWhenIdle(const QTextBlock &from);
    // Whether the checking begun by checkAllWhenIdle has ended.
    bool isIdle() const;

    // Whether block carries underlines: only then has it a layout of the highlighter's making.
    static bool isMarked(const QTextBlock &block);
    // Whether format, of a line's layout, marks a misspelled word.
    static bool marksMisspelling(const QTextCharFormat &format);

private:
    void check(QTextBlock block);
    void unmark(QTextBlock block);
    void checkIdleStep();
    void checkChange(int position, int removed, int added);

    QTextDocument *m_document;
    const Dictionary &m_dictionary;
    bool m_checking = true;
    bool m_deferring = false;
    // Where the idle checking goes on.
    int m_next = 0;
    QTimer m_idle;
};
