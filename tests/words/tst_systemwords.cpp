#include "systemwords.h"

#include <QTest>

#include <cerrno>
#include <cstring>

// The causes the user reads are plain French; the system's own words, when they are given, come
// after them in brackets, never alone.
class TestSystemWords : public QObject
{
    Q_OBJECT

private slots:
    void plainWords_data();
    void plainWords();
};

void TestSystemWords::plainWords_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("said");
    QTest::newRow("a stick pulled out")
        << ENOTCONN << QStringLiteral("le disque n'est plus joignable");
    QTest::newRow("a network folder gone") << ESTALE << QStringLiteral("le dossier réseau");
    QTest::newRow("interrupted") << EINTR << QStringLiteral("l'opération a été interrompue");
    QTest::newRow("an error without words of its own")
        << EPROTO << QStringLiteral("le système a refusé l'opération (");
}

void TestSystemWords::plainWords()
{
    QFETCH(int, error);
    QFETCH(QString, said);
    const QString text = DiaryWords::systemError(error);
    QVERIFY2(text.startsWith(said), qPrintable(text));
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    QVERIFY2(!text.contains(system) || text.endsWith(u'(' + system + u')'), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestSystemWords)
#include "tst_systemwords.moc"
