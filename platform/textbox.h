#pragma once

#include <QPlainTextEdit>

#include <vector>

// The diary's text box. It hands back exactly the text it was given: every line break keeps the
// form it came in (CR LF, lone LF, lone CR, or a character the document itself takes for a
// paragraph or frame mark), and a break the user types is CR LF. No other character is changed.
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

private:
    enum class LineBreak : quint8 { CrLf, Lf, Cr, ParagraphSeparator, FrameStart, FrameEnd };

    static QStringView breakText(LineBreak lineBreak);
    void followChange(int position);
    void followSpan(int position, QStringView raw);

    // One entry per block boundary of the document, in order.
    std::vector<LineBreak> m_breaks;
    // The document's raw text as m_breaks last followed it.
    QString m_raw;
    // The breaks as each undo step left them, so that undo and redo bring back their forms.
    std::vector<std::vector<LineBreak>> m_stepBreaks;
    int m_step = 0;
    bool m_newStep = false;
    bool m_putting = false;
};
