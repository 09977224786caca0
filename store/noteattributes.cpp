#include "noteattributes.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

bool isCopied(QByteArrayView name, bool withAccessList)
{
    return name.startsWith("user.") || name.startsWith("trusted.") ||
           (withAccessList && name == "system.posix_acl_access");
}

// The value of one attribute, read through path; ENODATA when it is gone.
int readAttribute(const QByteArray &path, const char *name, QByteArray *value)
{
    // An attribute can grow between the two calls: ask again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::getxattr(path.constData(), name, nullptr, 0);
        if (size < 0)
            return errno;
        value->resize(size);
        const ssize_t read = ::getxattr(path.constData(), name, value->data(), size_t(size));
        if (read >= 0) {
            value->truncate(read);
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

} // namespace

bool isUsersGroup(gid_t group)
{
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    QList<gid_t> groups(qMax(count, 0));
    const int found = ::getgroups(int(groups.size()), groups.data());
    return groups.first(qMax(found, 0)).contains(group);
}

int copyNoteAttributes(int note, int file, bool withAccessList)
{
    // The descriptor's own entry in /proc reaches the note even when it was opened with O_PATH,
    // for which the f*xattr calls do not work.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(note);
    QByteArray names;
    for (int attempt = 0;; ++attempt) {
        const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno; // a file system without attributes (FAT)
        names.resize(size);
        const ssize_t listed = ::listxattr(path.constData(), names.data(), size_t(size));
        if (listed >= 0) {
            names.truncate(listed);
            break;
        }
        if (errno != ERANGE || attempt == 3)
            return errno;
    }

    QByteArray value;
    for (const QByteArray &name : names.split('\0')) {
        if (!isCopied(name, withAccessList))
            continue;
        const int error = readAttribute(path, name.constData(), &value);
        if (error == ENODATA)
            continue; // removed meanwhile by another program
        if (error != 0)
            return error;
        if (::fsetxattr(file, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return errno;
    }
    return 0;
}
