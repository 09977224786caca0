#pragma once

#include <QSyntaxHighlighter>
#include <QTimer>

class Dictionary;

// Underlines the misspelled words of a document with Qt's spell-check underline. The marks
// live in the layout of each line, never in the document: its text, its formats, its undo
// history and its modified state stay as they were.
//
// Lines that change are checked at once; the rest of a document, when it is filled or when
// checking starts, is checked in small steps while the application is idle, the lines shown
// first. Lines longer than LongestCheckedLine are not checked.
class SpellHighlighter : public QSyntaxHighlighter
{
public:
    static constexpr int LongestCheckedLine = 10'000;

    SpellHighlighter(QTextDocument *document, const Dictionary &dictionary);

    // Turned off, the highlighter takes every underline away and checks nothing until it is
    // turned on again. (Deleted instead, Qt's highlighter would tell of a change of the whole
    // text as it takes its marks away.)
    void setChecking(bool checking);
    bool isChecking() const;
    // While deferring, changed lines are left unchecked: the document is being filled.
    void setDeferring(bool deferring);
    // Checks the lines from first to last now.
    void checkNow(const QTextBlock &first, const QTextBlock &last);
    // Checks the whole document again from its start, in small steps while idle.
    void checkAllWhenIdle();
    // Whether the checking begun by checkAllWhenIdle has ended.
    bool isIdle() const;

    // Whether format, of a line's layout, marks a misspelled word.
    static bool marksMisspelling(const QTextCharFormat &format);

protected:
    void highlightBlock(const QString &text) override;

private:
    void checkIdleStep();
    void keepPlace(int position, int removed, int added);

    const Dictionary &m_dictionary;
    bool m_checking = true;
    bool m_deferring = true;
    // Where the idle checking goes on.
    int m_next = 0;
    QTimer m_idle;
};
