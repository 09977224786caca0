#include "filecontent.h"

#include "filedescriptor.h"
#include "restarting.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int readWholeFile(int folder, const QByteArray &name, qint64 limit, QByteArray *bytes)
{
    const FileDescriptor file(restarting(::openat, folder, name.constData(),
                                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status = {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0)
        return errno;
    if (!S_ISREG(status.st_mode))
        return EINVAL;
    if (status.st_size > limit)
        return EFBIG;
    // One byte more than the size, to see a file that grew.
    bytes->resize(qsizetype(status.st_size) + 1);
    qsizetype done = 0;
    while (done < bytes->size()) {
        const ssize_t count =
            ::read(file.get(), bytes->data() + done, size_t(bytes->size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            break;
        done += count;
        if (done > limit)
            return EFBIG;
        if (done == bytes->size())
            bytes->resize(done * 2);
    }
    bytes->truncate(done);
    return 0;
}
