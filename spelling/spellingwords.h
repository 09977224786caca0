#pragma once

#include <QList>
#include <QStringView>

class Dictionary;

// Where a word lies in its line.
struct WordSpan
{
    qsizetype start;
    qsizetype length;

    friend bool operator==(const WordSpan &, const WordSpan &) = default;
};

// The words of a line as a dictionary takes them: letters joined by apostrophes (' and ’) and
// hyphens, so that "aujourd'hui", "l'école" and "peut-être" are one word each. Words holding a
// digit (numbers, dates, "3e") are left out.
QList<WordSpan> wordsOf(QStringView line);

// The words of line that dictionary does not know. A hyphenated word that it does not know
// whole is taken part by part, and only its unknown parts are given.
QList<WordSpan> misspelledWords(QStringView line, const Dictionary &dictionary);
