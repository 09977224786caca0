#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

// The languages whose dictionary the box wants, best first: the desktop's (with its country,
// then alone), then French, the diary's own language.
QStringList dictionaryLanguages(const QLocale &desktop);

// One of the system's spelling dictionaries, through Enchant, which also keeps the user's
// personal word list that the desktop's other programs share.
class Dictionary
{
public:
    // The dictionary of the first of languages that is installed; none when none is.
    static std::unique_ptr<Dictionary> open(const QStringList &languages);
    ~Dictionary();
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    const QString &language() const;
    bool isCorrect(QStringView word) const;
    QStringList suggestions(QStringView word) const;
    // Adds word to the user's personal word list, for every program that uses it.
    void add(QStringView word);

private:
    // Enchant's broker and dictionary, whose C types differ from one release to the next.
    struct Enchant;

    Dictionary(std::unique_ptr<Enchant> enchant, QString language);

    std::unique_ptr<Enchant> m_enchant;
    QString m_language;
    // What the dictionary said of each word met so far: prose says the same words again and
    // again, and a lookup costs some microseconds.
    mutable QHash<QString, bool> m_known;
};
