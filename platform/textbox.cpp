#include "textbox.h"

#include <QScopedValueRollback>
#include <QTextBlock>

#include <algorithm>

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
    connect(document(), &QTextDocument::contentsChange, this, &TextBox::followChange);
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
}

void TextBox::followChange(int position, int removed, int added)
{
    if (m_putting || (removed == 0 && added == 0))
        return;
    // The blocks before position are untouched. The block count says how many boundaries the
    // change took away, once those it brought (each typed, so CR LF) are counted.
    const QTextDocument *doc = document();
    const int end = doc->characterCount() - 1;
    const int first = doc->findBlock(qMin(position, end)).blockNumber();
    const int brought = doc->findBlock(qMin(position + added, end)).blockNumber() - first;
    const int kept = doc->blockCount() - 1 - brought;
    const auto size = qsizetype(m_breaks.size());
    const qsizetype taken = std::clamp<qsizetype>(size - kept, 0, size - first);
    const auto firstBreak = m_breaks.begin() + first;
    m_breaks.erase(firstBreak, firstBreak + taken);
    m_breaks.insert(m_breaks.begin() + first, std::size_t(brought), LineBreak::CrLf);
    emit edited();
}
