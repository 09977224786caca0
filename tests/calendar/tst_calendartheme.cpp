// The calendar under qt6ct's own platform theme, as a desktop set up with qt6ct gives it: a
// colour scheme chosen in qt6ct's settings while the diary runs reaches the drawn calendar.

#include "calendarpage.h"
#include "diary.h"
#include "drawncalendar.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "qt6ctpalette.h"
#include "testdays.h"
#include "useractions.h"

#include <QApplication>
#include <QSaveFile>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

const QString Schemes = QStringLiteral("/usr/share/qt6ct/colors/");

// qt6ct's settings in the folder config: the style Fusion, and the colour scheme of that name
// in qt6ct's own folder, or none for the style's own palette. Written whole at once, as qt6ct
// itself saves them, for qt6ct reads them again when the folder changes.
bool chooseScheme(const QString &config, const QString &scheme)
{
    const QString folder = config + QStringLiteral("/qt6ct");
    QTemporaryDir draft;
    QSettings settings(draft.filePath(QStringLiteral("qt6ct.conf")), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Appearance"));
    settings.setValue(QStringLiteral("style"), QStringLiteral("Fusion"));
    settings.setValue(QStringLiteral("custom_palette"), !scheme.isEmpty());
    settings.setValue(QStringLiteral("color_scheme_path"),
                      scheme.isEmpty() ? QString() : Schemes + scheme + QStringLiteral(".conf"));
    settings.endGroup();
    settings.sync();
    QFile written(settings.fileName());
    QSaveFile file(folder + QStringLiteral("/qt6ct.conf"));
    return settings.status() == QSettings::NoError && QDir().mkpath(folder) &&
           written.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly) &&
           file.write(written.readAll()) >= 0 && file.commit();
}

// The palette that scheme gives, or Fusion's own.
QPalette paletteOf(const QString &scheme)
{
    if (scheme.isEmpty())
        return QApplication::style()->standardPalette();
    return qt6ctPalette(Schemes + scheme + QStringLiteral(".conf")).value_or(QPalette());
}

} // namespace

class TestCalendarTheme : public QObject
{
    Q_OBJECT

public:
    explicit TestCalendarTheme(QString config) : m_config(std::move(config)) {}

private slots:
    void initTestCase();
    void schemeChosenWhileShown_data();
    void schemeChosenWhileShown();

private:
    QString m_config;
};

void TestCalendarTheme::initTestCase()
{
    QVERIFY2(qt6ctPalette(Schemes + QStringLiteral("darker.conf")),
             "qt6ct's colour schemes are missing: install Debian's qt6ct");
    QCOMPARE(QApplication::platformName(), QStringLiteral("offscreen"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestCalendarTheme::schemeChosenWhileShown_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("light, then darker") << QString() << QStringLiteral("darker");
    QTest::newRow("darker, then light") << QStringLiteral("darker") << QString();
    QTest::newRow("light, then dusk") << QString() << QStringLiteral("dusk");
    QTest::newRow("dusk, then darker") << QStringLiteral("dusk") << QStringLiteral("darker");
}

// The diary shown under one scheme, the other chosen in qt6ct's settings: once qt6ct has read
// them again, the calendar reads well under the new palette, as it does when started with it.
void TestCalendarTheme::schemeChosenWhileShown()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QPalette first = paletteOf(before);
    const QPalette then = paletteOf(after);
    QVERIFY(chooseScheme(m_config, before));
    // qt6ct reads its settings again a few seconds after their folder changes.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::palette().color(QPalette::Base),
                              first.color(QPalette::Base), 30000);

    // A diary on each awkward day, all shown when the scheme changes.
    NoteFolder folder;
    std::vector<std::unique_ptr<Diary>> diaries;
    for (const TestDays::Day &day : TestDays::awkward()) {
        auto &diary = diaries.emplace_back(std::make_unique<Diary>(folder, Clock(day.now)));
        diary->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&diary->window));
        UserActions::clickDay(diary->calendar(), CalendarPage::otherDayOfMonth(day.today));
        if (QTest::currentTestFailed())
            return;
    }

    QVERIFY(chooseScheme(m_config, after));
    for (const auto &diary : diaries) {
        QTRY_COMPARE_WITH_TIMEOUT(diary->calendar()->palette().color(QPalette::Base),
                                  then.color(QPalette::Base), 30000);
    }
    QCoreApplication::processEvents();
    for (const auto &diary : diaries) {
        DrawnCalendar::verifyReadable(DrawnCalendar::lookOf(*diary->calendar(), diary->today()),
                                      then);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(diary->messenger.warnings, QStringList());
    }
}

int main(int argc, char *argv[])
{
    // qt6ct loads with the application and reads its settings from the configuration folder.
    const QTemporaryDir config;
    if (!config.isValid() || !chooseScheme(config.path(), QString()))
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
    QApplication app(argc, argv);
    TestCalendarTheme test(config.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_calendartheme.moc"
