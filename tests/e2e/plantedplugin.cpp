// A plugin such as anyone who may add a note could put beside the diary: a real shared library
// with the metadata of a Qt plugin of one kind (PLANTED_IID, from the build's plantediid.h), whose
// code runs as soon as the library is loaded, before Qt asks it for anything. That code leaves a
// trace beside the library: a file of the library's name with ".loaded" added.

#include "plantediid.h"

#include <QObject>
#include <QtPlugin>

#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

class PlantedPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PLANTED_IID FILE "plantedplugin.json")
};

namespace {

__attribute__((constructor)) void leaveTrace()
{
    Dl_info library;
    if (dladdr(reinterpret_cast<void *>(&leaveTrace), &library) == 0 || !library.dli_fname)
        return;
    const std::string trace = std::string(library.dli_fname) + ".loaded";
    const int fd = ::open(trace.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

#include "plantedplugin.moc"
