#include "formorvane.h"
#include "messageboxmessenger.h"
#include "programfolder.h"
#include "qttranslations.h"
#include "startup.h"

#include <QApplication>
#include <QLibraryInfo>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The desktop matches this program's windows with its menu entry, and so its icon, by the
    // entry's name: the Wayland app id, and under X the class of WM_CLASS (the entry's
    // StartupWMClass).
    const QString appId = QStringLiteral("io.github.orvane.orvane");
    QGuiApplication::setDesktopFileName(appId);
    QCoreApplication::setApplicationName(appId);
    finishStartUpAfterFirstPaint();
    loadQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));

    MessageBoxMessenger messenger;
    FormOrvane window(programFolder(), messenger);
    window.show();
    return QApplication::exec();
}
