#pragma once

#include <QPlainTextEdit>

class QTextBlock;
class QTextCursor;

// The diary's text box. It hands back exactly the text it was given: every line break keeps the
// form it came in (CR LF, lone LF, lone CR, or a character the document itself takes for a
// paragraph or frame mark), and a break the user types or pastes is CR LF. No other character
// is changed.
class TextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);

    // The whole content, with each line break in its own form.
    QString text() const;

    // Replaces the whole content and clears the undo history; this is not an edit.
    void putText(const QString &text);

signals:
    // The user changed the content: typing, deleting, pasting, cutting, undoing, redoing.
    void edited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    enum class LineBreak { CrLf, Lf, Cr, ParagraphSeparator, FrameStart, FrameEnd };

    static QStringView breakText(LineBreak lineBreak);
    LineBreak breakAfter(const QTextBlock &block) const;
    void insertTyped(QTextCursor &cursor, const QString &text);

    // The form of every break that carries no mark of its own: the commonest one of the note
    // as loaded, so that a note with one kind of break loads without marking any.
    LineBreak m_usualBreak = LineBreak::CrLf;
    bool m_putting = false;
};
