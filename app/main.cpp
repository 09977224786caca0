#include "applicationaccessible.h"
#include "desktopsession.h"
#include "formorvane.h"
#include "messageboxmessenger.h"
#include "pluginfolders.h"
#include "programfolder.h"
#include "qttranslations.h"
#include "startup.h"
#include "windowwords.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <memory>

int main(int argc, char *argv[])
{
    loadPluginsFromQtOnly();
    ApplicationAccessible::install();
    const std::unique_ptr<QApplication> app = openApplication(argc, argv);
    if (!app)
        return 1;
    // The desktop matches this program's windows with its menu entry, and so its icon, by the
    // entry's name: the Wayland app id, and under X the class of WM_CLASS (the entry's
    // StartupWMClass). Screen readers say the display name.
    const QString appId = QStringLiteral(ORVANE_APP_ID);
    QGuiApplication::setDesktopFileName(appId);
    QCoreApplication::setApplicationName(appId);
    QGuiApplication::setApplicationDisplayName(DiaryWords::diaryTitle());
    finishStartUpAfterFirstPaint();
    loadQtTranslations(*app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));

    // The diary's own words are French: so says the application, and every object it makes, to
    // assistive technologies that ask for their locale. The calendar keeps the desktop's first
    // day of the week.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    MessageBoxMessenger messenger;
    FormOrvane window(programFolder(), messenger);
    window.show();
    return QApplication::exec();
}
