#include "dictionary.h"
#include "spellingwords.h"

#include <QTest>

#include <memory>

// The words of a line, and which of them Debian's French dictionary does not know, through the
// system's Enchant.
class TestSpellingWords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void words_data();
    void words();
    void misspelled_data();
    void misspelled();
    void languagesToTry_data();
    void languagesToTry();
    void uninstalledLanguageGivesNoDictionary();

private:
    std::unique_ptr<Dictionary> m_french;
};

namespace {

QStringList textsOf(QStringView line, const QList<WordSpan> &spans)
{
    QStringList texts;
    for (const WordSpan &span : spans)
        texts << line.sliced(span.start, span.length).toString();
    return texts;
}

} // namespace

void TestSpellingWords::initTestCase()
{
    m_french = Dictionary::open({QStringLiteral("fr_FR")});
    QVERIFY2(m_french != nullptr, "Debian's hunspell-fr is not installed");
    QCOMPARE(m_french->language(), QStringLiteral("fr_FR"));
}

void TestSpellingWords::words_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("apostrophes, straight and curly")
        << QStringLiteral("Aujourd'hui, l’école.") << QStringList{"Aujourd'hui", "l’école"};
    QTest::newRow("hyphens join, dashes part") << QStringLiteral("peut-être — vingt-et-un -moins")
                                               << QStringList{"peut-être", "vingt-et-un", "moins"};
    QTest::newRow("a joiner at a word's end is left out")
        << QStringLiteral("jusqu' l'- 'mot'") << QStringList{"jusqu", "l", "mot"};
    QTest::newRow("numbers and dates are left out")
        << QStringLiteral("le 3e jour, 24/12/2026, 12h30 et 1 000 €")
        << QStringList{"le", "jour", "et"};
    QTest::newRow("no-break spaces part words")
        << QStringLiteral("«\u00a0Oui\u00a0» dit-il\u202f!") << QStringList{"Oui", "dit-il"};
    QTest::newRow("combining accents stay in the word")
        << QStringLiteral("e\u0301te\u0301 ici") << QStringList{"e\u0301te\u0301", "ici"};
    QTest::newRow("empty") << QString() << QStringList();
}

void TestSpellingWords::words()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QCOMPARE(textsOf(line, wordsOf(line)), words);
}

void TestSpellingWords::misspelled_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("misspelled");
    QTest::newRow("correct French") << QStringLiteral("Aujourd'hui, je suis allé à l'école avec "
                                                      "Jean-Pierre ; c'est-à-dire qu’il pleuvait.")
                                    << QStringList();
    QTest::newRow("capitals") << QStringLiteral("École. Demain, LUNDI, peut-être.")
                              << QStringList();
    QTest::newRow("numbers and dates")
        << QStringLiteral("Le 24 décembre 2026 à 18h, le XXIe siècle, 3e fois.") << QStringList();
    QTest::newRow("a-t-il") << QStringLiteral("Que dira-t-il ? Viendra-t-elle ?") << QStringList();
    QTest::newRow("mistakes") << QStringLiteral("Je suiss allé a l'écolle hier.")
                              << QStringList{"suiss", "l'écolle"};
    QTest::newRow("a wrong part of a hyphenated word")
        << QStringLiteral("porte-monaie") << QStringList{"monaie"};
}

void TestSpellingWords::misspelled()
{
    QFETCH(QString, line);
    QFETCH(QStringList, misspelled);
    QCOMPARE(textsOf(line, misspelledWords(line, *m_french)), misspelled);
}

void TestSpellingWords::languagesToTry_data()
{
    QTest::addColumn<QLocale>("desktop");
    QTest::addColumn<QStringList>("languages");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QStringList{"de_DE", "de", "fr_FR", "fr"};
    QTest::newRow("Canadian French")
        << QLocale(QLocale::French, QLocale::Canada) << QStringList{"fr_CA", "fr", "fr_FR"};
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France)
                            << QStringList{"fr_FR", "fr"};
    QTest::newRow("C") << QLocale::c() << QStringList{"fr_FR", "fr"};
}

void TestSpellingWords::languagesToTry()
{
    QFETCH(QLocale, desktop);
    QFETCH(QStringList, languages);
    QCOMPARE(dictionaryLanguages(desktop), languages);
}

void TestSpellingWords::uninstalledLanguageGivesNoDictionary()
{
    QVERIFY(Dictionary::open({QStringLiteral("xx_XX")}) == nullptr);
    const std::unique_ptr<Dictionary> fallback =
        Dictionary::open({QStringLiteral("xx_XX"), QStringLiteral("fr")});
    QVERIFY(fallback != nullptr);
    QCOMPARE(fallback->language(), QStringLiteral("fr"));
}

QTEST_GUILESS_MAIN(TestSpellingWords)
#include "tst_spellingwords.moc"
