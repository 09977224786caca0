#include "readwords.h"
#include "windowwords.h"

#include <QTest>

// The words that users of the diary, and its own documents, know by heart: the window's title,
// the four captions and the read warning, each exactly as it always was, to the last space.
class TestQuotedWords : public QObject
{
    Q_OBJECT

private slots:
    void exactly_data();
    void exactly();
};

void TestQuotedWords::exactly_data()
{
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("expected");
    QTest::newRow("title") << DiaryWords::diaryTitle() << QStringLiteral("Orvane");
    QTest::newRow("Annuler") << DiaryWords::annulerCaption() << QStringLiteral("Annuler");
    QTest::newRow("Effacer") << DiaryWords::effacerCaption() << QStringLiteral("Effacer");
    QTest::newRow("Valider") << DiaryWords::validerCaption() << QStringLiteral("Valider");
    QTest::newRow("Quitter") << DiaryWords::quitterCaption() << QStringLiteral("Quitter");
    // The path follows the literal's one space, whatever it holds.
    QTest::newRow("read warning")
        << DiaryWords::readWarning(QStringLiteral("/home/é/jeudi 24 décembre 2026.jnl"))
        << QStringLiteral("Impossible de lire le fichier /home/é/jeudi 24 décembre 2026.jnl");
    QTest::newRow("read warning, a path of %1")
        << DiaryWords::readWarning(QStringLiteral("%1 %2"))
        << QStringLiteral("Impossible de lire le fichier %1 %2");
}

void TestQuotedWords::exactly()
{
    QFETCH(QString, said);
    QFETCH(QString, expected);
    QCOMPARE(said, expected);
}

QTEST_GUILESS_MAIN(TestQuotedWords)
#include "tst_quotedwords.moc"
