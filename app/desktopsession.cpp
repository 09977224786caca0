#include "desktopsession.h"

#include <QProcessEnvironment>

bool desktopNamed(const QProcessEnvironment &env)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"}) {
        if (!env.value(QLatin1String(name)).isEmpty())
            return true;
    }
    return false;
}

const char *noDesktopMessage()
{
    return "Orvane a besoin d'un bureau X11 ou Wayland pour ouvrir sa fenêtre, et aucun n'a été "
           "trouvé (ni DISPLAY ni WAYLAND_DISPLAY ne sont définis).\n";
}
