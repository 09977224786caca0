#include "programfolder.h"

#include "codepage.h"
#include "filedescriptor.h"
#include "readwords.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char SelfLink[] = "/proc/self/exe";

FolderLookup notFoundAnyMore()
{
    return {{}, DiaryWords::programFolderMoved()};
}

// The executable's path as the system gives it now, or the errno of the failure.
QByteArray executablePath(int *error)
{
    // The system never gives a path longer than PATH_MAX here; a longer one fails.
    QByteArray path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(SelfLink, path.data(), size_t(path.size()));
    *error = length < 0 ? errno : length >= path.size() ? ENAMETOOLONG : 0;
    path.truncate(*error == 0 ? length : 0);
    return path;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return path.left(slash > 0 ? slash : 1);
}

struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;

    friend bool operator==(const Identity &, const Identity &) = default;
};

// What the running program's file looked like at start: a folder that comes back at the
// program's path (a stick put back, a network folder mounted again) is known by it, its own
// identity being the mount's.
struct ProgramFile
{
    QByteArray name;
    off_t size = 0;
    struct timespec modified = {};

    // Whether folder holds a regular file of that name, size and modification time.
    bool isIn(const QByteArray &folder) const
    {
        struct stat status = {};
        return ::stat((folder + '/' + name).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
               status.st_size == size && status.st_mtim.tv_sec == modified.tv_sec &&
               status.st_mtim.tv_nsec == modified.tv_nsec;
    }
};

// The folder's identity; none when it cannot be looked at.
std::optional<Identity> identityOf(const QByteArray &folder)
{
    struct stat status = {};
    if (::stat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

// A folder lost from the start stays lost.
FolderSource alwaysLost(const FolderLookup &lost)
{
    return [reason = lost.reason] { return FolderLookup{{}, reason}; };
}

} // namespace

FolderSource programFolder()
{
    int error = 0;
    const QByteArray path = executablePath(&error);
    if (error != 0)
        return alwaysLost({{}, DiaryWords::programFolderNotFound(error)});
    // The path must lead to this very program: a program whose folder was removed, or replaced
    // by another, must not keep its notes wherever its old path now leads.
    // The program's own file is taken through a descriptor, as valgrind, which runs programs
    // itself, also gives it (a stat of the link would find valgrind's).
    struct stat self = {};
    struct stat found = {};
    const QByteArray folder = folderOf(path);
    std::optional<Identity> identity = identityOf(folder);
    const FileDescriptor selfFile(::open(SelfLink, O_PATH | O_CLOEXEC));
    if (!selfFile.isOpen() || ::fstat(selfFile.get(), &self) != 0 ||
        ::stat(path.constData(), &found) != 0 || found.st_dev != self.st_dev ||
        found.st_ino != self.st_ino || !identity)
        return alwaysLost(notFoundAnyMore());

    const ProgramFile program{path.mid(path.lastIndexOf('/') + 1), found.st_size, found.st_mtim};
    return [folder, identity, program]() mutable -> FolderLookup {
        const std::optional<Identity> now = identityOf(folder);
        if (now == identity)
            return {CodePage::toText(folder), {}};
        // Moved: the system follows the executable, or what was its file, to its new place. A
        // file removed or replaced has " (deleted)" after its name, which its folder leaves out.
        int lookError = 0;
        const QByteArray movedFolder = folderOf(executablePath(&lookError));
        if (lookError == 0 && identityOf(movedFolder) == identity)
            return {CodePage::toText(movedFolder), {}};
        // Mounted again: another folder at the same path, holding this very program.
        if (now && program.isIn(folder)) {
            identity = now;
            return {CodePage::toText(folder), {}};
        }
        return notFoundAnyMore();
    };
}

FolderSource fixedFolder(const QString &path)
{
    return [path] { return FolderLookup{path, {}}; };
}
