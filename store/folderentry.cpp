#include "folderentry.h"

#include <cerrno>
#include <fcntl.h>

FolderEntry OpenFolderEntry(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : path.left(qMax<qsizetype>(slash, 1));
    FolderEntry entry;
    entry.name = path.mid(slash + 1);
    entry.folder = FileDescriptor(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!entry.folder.isOpen())
        entry.error = errno;
    return entry;
}
