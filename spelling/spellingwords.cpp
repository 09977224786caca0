#include "spellingwords.h"

#include "dictionary.h"

#include <algorithm>

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isHyphen(QChar c)
{
    return c == u'-' || c == u'\u2011';
}

// What may join two parts of one word.
bool isJoiner(QChar c)
{
    return c == u'\'' || c == u'\u2019' || isHyphen(c);
}

bool hasDigit(QStringView word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QList<WordSpan> wordsOf(QStringView line)
{
    QList<WordSpan> words;
    qsizetype i = 0;
    while (i < line.size()) {
        if (!isWordCharacter(line[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < line.size() &&
               (isWordCharacter(line[i]) ||
                (isJoiner(line[i]) && i + 1 < line.size() && isWordCharacter(line[i + 1]))))
            ++i;
        if (!hasDigit(line.sliced(start, i - start)))
            words.append({start, i - start});
    }
    return words;
}

QList<WordSpan> misspelledWords(QStringView line, const Dictionary &dictionary)
{
    QList<WordSpan> misspelled;
    for (const WordSpan &word : wordsOf(line)) {
        const QStringView text = line.sliced(word.start, word.length);
        if (dictionary.isCorrect(text))
            continue;
        if (std::none_of(text.begin(), text.end(), isHyphen)) {
            misspelled.append(word);
            continue;
        }
        qsizetype partStart = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !isHyphen(text[i]))
                continue;
            const QStringView part = text.sliced(partStart, i - partStart);
            if (!dictionary.isCorrect(part))
                misspelled.append({word.start + partStart, part.size()});
            partStart = i + 1;
        }
    }
    return misspelled;
}
