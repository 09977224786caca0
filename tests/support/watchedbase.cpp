#include "watchedbase.h"

#include "folderwatch.h"

#include <QDir>
#include <QFile>

#include <sys/statfs.h>

namespace TestFiles {

QString watchedBase()
{
    for (const QString &base : {QDir::tempPath(), QStringLiteral("/dev/shm")}) {
        struct statfs system = {};
        if (::statfs(QFile::encodeName(base).constData(), &system) == 0 &&
            FolderWatch::localKinds().contains(quint32(system.f_type)))
            return base;
    }
    return {};
}

} // namespace TestFiles
