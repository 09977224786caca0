#include "qttranslations.h"
#include "textbox.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "testchild.h"

class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void contextMenuSpeaksTheUsersLanguage_data();
    void contextMenuSpeaksTheUsersLanguage();
};

void TestQtTranslations::contextMenuSpeaksTheUsersLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("qtFolder");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("undo");

    QTest::newRow("French") << QStringLiteral("fr_FR.UTF-8") << true << true
                            << QStringLiteral("&Annuler");
    QTest::newRow("German") << QStringLiteral("de_DE.UTF-8") << true << true
                            << QStringLiteral("&Rückgängig");
    QTest::newRow("no locale") << QStringLiteral("C") << true << false << QStringLiteral("&Undo");
    QTest::newRow("no translations installed")
        << QStringLiteral("fr_FR.UTF-8") << false << false << QStringLiteral("&Undo");
}

// The text box's menu is Qt's own: it follows the user's language when Qt has a translation
// for it, and stays in English, without complaint, when it has none.
void TestQtTranslations::contextMenuSpeaksTheUsersLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, qtFolder);
    QFETCH(bool, loaded);
    QFETCH(QString, undo);

    QProcessEnvironment changes;
    changes.insert(QStringLiteral("LANG"), language);
    changes.insert(QStringLiteral("LC_ALL"), language);
    changes.insert(QStringLiteral("LANGUAGE"), QString());
    if (TestChild::runWithEnvironment(changes))
        return;

    const QTemporaryDir emptyFolder;
    const QString folder =
        qtFolder ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : emptyFolder.path();
    QCOMPARE(loadQtTranslations(*QCoreApplication::instance(), folder), loaded);

    TextBox box;
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QVERIFY(!menu->actions().isEmpty());
    QCOMPARE(menu->actions().constFirst()->text().section(u'\t', 0, 0), undo);
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
