#include "applicationaccessible.h"
#include "desktopsession.h"
#include "formorvane.h"
#include "messageboxmessenger.h"
#include "pluginfolders.h"
#include "programfolder.h"
#include "qttranslations.h"
#include "startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>

#include <memory>

int main(int argc, char *argv[])
{
    loadPluginsFromQtOnly();
    ApplicationAccessible::install();
    const std::unique_ptr<QApplication> app = openApplication(argc, argv);
    if (!app)
        return 1;
    ApplicationAccessible::nameApplication();
    const QPointer<FirstPaintWatch> startUp = finishStartUpAfterFirstPaint();
    loadQtTranslations(*app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));

    // The diary's own words are French: so says the application, and every object it makes, to
    // assistive technologies that ask for their locale. The calendar keeps the desktop's first
    // day of the week.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    MessageBoxMessenger messenger;
    FormOrvane window(programFolder(), messenger);
    // A warning shown while the window was made has been watched; the window alone is now.
    if (startUp != nullptr)
        startUp->watchOnly(window);
    window.show();
    return QApplication::exec();
}
