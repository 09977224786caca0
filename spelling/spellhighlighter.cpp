#include "spellhighlighter.h"

#include "spellingwords.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <iterator>

namespace {

// How long one idle step checks lines before it lets the events through: well under a frame.
constexpr qint64 IdleStepMilliseconds = 4;

// A change that brings more characters than this (a large paste) is checked while idle, from
// where it starts, instead of all at once.
constexpr int LargestChangeCheckedAtOnce = 20'000;

// The block state of a line that carries underlines; a line's state is -1 until set.
constexpr int MarkedState = 1;

} // namespace

SpellHighlighter::SpellHighlighter(QTextDocument *document, const Dictionary &dictionary)
    : QObject(document), m_document(document), m_dictionary(dictionary)
{
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &SpellHighlighter::checkIdleStep);
    connect(document, &QTextDocument::contentsChange, this, &SpellHighlighter::checkChange);
}

void SpellHighlighter::setChecking(bool checking)
{
    if (checking == m_checking)
        return;
    m_checking = checking;
    if (checking)
        return;
    m_idle.stop();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        unmark(block);
}

bool SpellHighlighter::isChecking() const
{
    return m_checking;
}

void SpellHighlighter::setDeferring(bool deferring)
{
    m_deferring = deferring;
}

void SpellHighlighter::checkNow(const QTextBlock &first, const QTextBlock &last)
{
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        check(block);
        if (block == last)
            break;
    }
}

void SpellHighlighter::checkAllWhenIdle()
{
    checkAllWhenIdle(m_document->begin());
}

void SpellHighlighter::checkAllWhenIdle(const QTextBlock &from)
{
    if (!from.isValid()) {
        m_idle.stop();
        return;
    }
    m_next = from.position();
    m_idle.start();
}

bool SpellHighlighter::isIdle() const
{
    return !m_idle.isActive();
}

bool SpellHighlighter::isMarked(const QTextBlock &block)
{
    return block.userState() == MarkedState;
}

bool SpellHighlighter::marksMisspelling(const QTextCharFormat &format)
{
    return format.underlineStyle() == QTextCharFormat::SpellCheckUnderline;
}

void SpellHighlighter::check(QTextBlock block)
{
    if (!m_checking)
        return;
    const QString text = block.text();
    const QList<WordSpan> words =
        text.size() > LongestCheckedLine ? QList<WordSpan>() : misspelledWords(text, m_dictionary);
    if (words.isEmpty()) {
        unmark(block);
        return;
    }
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    underline.setUnderlineColor(Qt::red);
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(words.size());
    std::transform(
        words.begin(), words.end(), std::back_inserter(ranges), [&underline](const WordSpan &word) {
            return QTextLayout::FormatRange{int(word.start), int(word.length), underline};
        });
    QTextLayout *layout = block.layout();
    if (isMarked(block) && layout->formats() == ranges)
        return;
    layout->setFormats(ranges);
    block.setUserState(MarkedState);
    // Lays the line out again for its new look, telling of no change of the text.
    m_document->markContentsDirty(block.position(), block.length());
}

void SpellHighlighter::unmark(QTextBlock block)
{
    // Only a marked line has a layout of ours to clear: asking the others for theirs would
    // make one for every line.
    if (!isMarked(block))
        return;
    block.layout()->clearFormats();
    block.setUserState(-1);
    m_document->markContentsDirty(block.position(), block.length());
}

void SpellHighlighter::checkIdleStep()
{
    QElapsedTimer timer;
    timer.start();
    QTextBlock block = m_document->findBlock(m_next);
    for (; block.isValid() && !timer.hasExpired(IdleStepMilliseconds); block = block.next())
        check(block);
    if (!block.isValid()) {
        m_idle.stop();
        return;
    }
    m_next = block.position();
}

void SpellHighlighter::checkChange(int position, int removed, int added)
{
    if (position < m_next)
        m_next = std::max(position, m_next + added - removed);
    if (m_deferring || !m_checking)
        return;
    if (added > LargestChangeCheckedAtOnce) {
        m_next = m_idle.isActive() ? std::min(m_next, position) : position;
        m_idle.start();
        return;
    }
    const QTextBlock last = m_document->findBlock(position + added);
    checkNow(m_document->findBlock(position), last.isValid() ? last : m_document->lastBlock());
}
