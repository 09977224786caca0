#include "textbox.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

#include <utility>

namespace {

constexpr char16_t FrameStartMark = 0xFDD0;
constexpr char16_t FrameEndMark = 0xFDD1;

} // namespace

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int) { followChange(position); });
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { m_newStep = true; });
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

QString TextBox::text() const
{
    // The document separates its blocks with U+2029 and holds no other U+2029: each one is the
    // next recorded line break.
    const QString raw = document()->toRawText();
    QString text;
    text.reserve(raw.size() + qsizetype(m_breaks.size()));
    qsizetype start = 0;
    for (const LineBreak lineBreak : m_breaks) {
        const qsizetype end = raw.indexOf(QChar::ParagraphSeparator, start);
        if (end < 0)
            break;
        text.append(QStringView(raw).sliced(start, end - start));
        text.append(breakText(lineBreak));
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

    const QScopedValueRollback putting(m_putting, true);
    setPlainText(blocks);
    m_breaks = std::move(breaks);
    m_raw = document()->toRawText();
    m_stepBreaks = {m_breaks};
    m_step = 0;
    m_newStep = false;
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would put a line separator (U+2028) in the text; in a note every typed line
    // break is the same one.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent plain(event->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextBox::followChange(int position)
{
    if (m_putting)
        return;
    QString raw = document()->toRawText();
    const bool newStep = std::exchange(m_newStep, false);
    if (raw == m_raw)
        return; // a change of format only
    // Undo and redo move to another step without adding one: its breaks are known.
    const int step = document()->availableUndoSteps();
    const bool known = !newStep && step != m_step && std::size_t(step) < m_stepBreaks.size() &&
                       qsizetype(m_stepBreaks[step].size()) == raw.count(QChar::ParagraphSeparator);
    if (known) {
        m_breaks = m_stepBreaks[step];
    } else {
        followSpan(position, raw);
        m_stepBreaks.resize(std::size_t(step) + 1);
        m_stepBreaks[step] = m_breaks;
    }
    m_step = step;
    m_raw = std::move(raw);
    emit edited();
}

void TextBox::followSpan(int position, QStringView raw)
{
    // The sizes that contentsChange reports may take in a neighbouring block separator, so the
    // changed span is found by comparing the text before and after: nothing before position
    // changed, and the common tail is untouched. Block separators in the old span are the
    // breaks taken away; those in the new span were typed or pasted, so CR LF.
    const QStringView before(m_raw);
    const QStringView after(raw);
    const qsizetype shorter = qMin(before.size(), after.size());
    qsizetype head = 0;
    while (head < qMin<qsizetype>(position, shorter) && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const auto breaksIn = [](QStringView text) { return text.count(QChar::ParagraphSeparator); };
    const auto first = m_breaks.begin() + breaksIn(before.first(head));
    const auto taken = breaksIn(before.sliced(head, before.size() - head - tail));
    const auto brought = breaksIn(after.sliced(head, after.size() - head - tail));
    m_breaks.insert(m_breaks.erase(first, first + taken), std::size_t(brought), LineBreak::CrLf);
}
