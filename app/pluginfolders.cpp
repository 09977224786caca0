#include "pluginfolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

constexpr char PluginPathVariable[] = "QT_PLUGIN_PATH";

} // namespace

void loadPluginsFromQtOnly()
{
    // Qt's list of plugin folders holds QT_PLUGIN_PATH's folders, Qt's own, and, once the
    // application object is made, the program's folder: where the notes are, so where anyone
    // who may add a note could plant code that Qt would load. A list set before that object is
    // made is kept as a change to the list of that moment (what it drops, what it adds), which
    // Qt makes again on the list it makes with the object. So the program's folder is put into
    // the list of this moment through QT_PLUGIN_PATH, for this moment alone, and the list is
    // then set to Qt's folder: the program's folder and QT_PLUGIN_PATH's are dropped for good.
    const bool hadPaths = qEnvironmentVariableIsSet(PluginPathVariable);
    const QByteArray paths = qgetenv(PluginPathVariable);
    const QByteArray programFolder =
        QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    qputenv(PluginPathVariable, paths.isEmpty() ? programFolder : paths + ':' + programFolder);
    QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
    if (hadPaths)
        qputenv(PluginPathVariable, paths);
    else
        qunsetenv(PluginPathVariable);
}
