#include "spellhighlighter.h"

#include "spellingwords.h"

#include <QElapsedTimer>
#include <QTextDocument>

namespace {

// How long one idle step checks lines before it lets the events through: well under a frame.
constexpr qint64 IdleStepMilliseconds = 4;

} // namespace

SpellHighlighter::SpellHighlighter(QTextDocument *document, const Dictionary &dictionary)
    : QSyntaxHighlighter(document), m_dictionary(dictionary)
{
    // Qt would go through the whole document on its own at the next event, checking every
    // line at once; done now while deferring, it costs next to nothing.
    rehighlight();
    m_deferring = false;
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &SpellHighlighter::checkIdleStep);
    connect(document, &QTextDocument::contentsChange, this, &SpellHighlighter::keepPlace);
}

void SpellHighlighter::setChecking(bool checking)
{
    if (checking == m_checking)
        return;
    m_checking = checking;
    if (!checking) {
        m_idle.stop();
        rehighlight();
    }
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
        rehighlightBlock(block);
        if (block == last)
            break;
    }
}

void SpellHighlighter::checkAllWhenIdle()
{
    m_next = 0;
    m_idle.start();
}

bool SpellHighlighter::isIdle() const
{
    return !m_idle.isActive();
}

bool SpellHighlighter::marksMisspelling(const QTextCharFormat &format)
{
    return format.underlineStyle() == QTextCharFormat::SpellCheckUnderline;
}

void SpellHighlighter::highlightBlock(const QString &text)
{
    if (!m_checking || m_deferring || text.size() > LongestCheckedLine)
        return;
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    underline.setUnderlineColor(Qt::red);
    for (const WordSpan &word : misspelledWords(text, m_dictionary))
        setFormat(int(word.start), int(word.length), underline);
}

void SpellHighlighter::checkIdleStep()
{
    QElapsedTimer timer;
    timer.start();
    QTextBlock block = document()->findBlock(m_next);
    for (; block.isValid() && !timer.hasExpired(IdleStepMilliseconds); block = block.next())
        rehighlightBlock(block);
    if (!block.isValid()) {
        m_idle.stop();
        return;
    }
    m_next = block.position();
}

void SpellHighlighter::keepPlace(int position, int removed, int added)
{
    // The changed lines themselves are checked by the highlighter as they change.
    if (position < m_next)
        m_next = std::max(position, m_next + added - removed);
}
