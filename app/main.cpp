#include "appicon.h"
#include "formorvane.h"
#include "messageboxmessenger.h"
#include "programfolder.h"
#include "qttranslations.h"

#include <QApplication>
#include <QLibraryInfo>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The desktop finds the menu entry orvane.desktop, and its icon, for this program's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane"));
    QApplication::setWindowIcon(AppIcon());
    LoadQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));

    MessageBoxMessenger messenger;
    FormOrvane window(ProgramFolder, messenger);
    window.show();
    return QApplication::exec();
}
