#include "faultinjection.h"

#include <QMap>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

struct Fault
{
    FaultInjection::Call call;
    int error;
    int skip;
};

struct Shortening
{
    FaultInjection::Call call;
    qint64 bytes;
    int skip;
};

struct State
{
    std::recursive_mutex mutex;
    QByteArray folder;
    QSet<int> descriptors;   // opened in the folder
    QSet<int> folderHandles; // the folder itself
    QList<Fault> faults;
    QList<Shortening> shortenings;
    QMap<FaultInjection::Call, int> lasting;
    QList<FaultInjection::Call> calls;
    qsizetype killAt = -1;
    qint64 readLimit = -1;
    qint64 readSoFar = 0;
    std::optional<QByteArray> swapBytes;
    bool loseRenamed = false;
    std::function<void()> beforeRead;
    std::function<bool(QByteArrayView)> passes;
    bool inAction = false;
};

State &state()
{
    static State s;
    return s;
}

template <typename Function> Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Whether a file of the folder called name (a path relative to it) is left alone.
bool passing(QByteArrayView name)
{
    return state().passes && !name.contains('/') && state().passes(name);
}

bool inFolder(const char *path)
{
    const QByteArray &folder = state().folder;
    if (folder.isEmpty() || !path)
        return false;
    const QByteArrayView p(path);
    return p == folder || (p.startsWith(folder) && p.size() > folder.size() &&
                           p[folder.size()] == '/' && !passing(p.sliced(folder.size() + 1)));
}

bool watched(int fd)
{
    return !state().folder.isEmpty() && state().descriptors.contains(fd);
}

bool watchedAt(int dirfd, const char *path)
{
    if (path && path[0] == '/')
        return inFolder(path);
    return watched(dirfd) && !(path && passing(path));
}

// Records the call; true when it must fail, with errno set.
bool failing(FaultInjection::Call call)
{
    State &s = state();
    if (s.calls.size() == s.killAt)
        ::raise(SIGKILL);
    s.calls.append(call);
    if (const auto lasting = s.lasting.constFind(call); lasting != s.lasting.cend()) {
        errno = *lasting;
        return true;
    }
    for (qsizetype i = 0; i < s.faults.size(); ++i) {
        Fault &fault = s.faults[i];
        if (fault.call != call)
            continue;
        if (fault.skip-- > 0)
            return false;
        const int error = fault.error;
        s.faults.removeAt(i);
        errno = error;
        return true;
    }
    return false;
}

// How many bytes of count the call may move, after a shortening asked for.
size_t allowed(FaultInjection::Call call, size_t count)
{
    QList<Shortening> &shortenings = state().shortenings;
    for (qsizetype i = 0; i < shortenings.size(); ++i) {
        Shortening &shortening = shortenings[i];
        if (shortening.call != call)
            continue;
        if (shortening.skip-- > 0)
            return count;
        const size_t bytes = size_t(shortening.bytes);
        shortenings.removeAt(i);
        return qMin(count, bytes);
    }
    return count;
}

void opened(int fd, bool folder)
{
    if (fd < 0)
        return;
    state().descriptors.insert(fd);
    if (folder)
        state().folderHandles.insert(fd);
}

FaultInjection::Call openKind(int flags)
{
    using Call = FaultInjection::Call;
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return Call::OpenUnnamed;
    if (flags & O_CREAT)
        return Call::OpenNamed;
    if (flags & O_DIRECTORY)
        return Call::OpenFolder;
    return Call::OpenFile;
}

int openIn(int dirfd, const char *path, int flags, mode_t mode, bool at)
{
    using OpenAt = int (*)(int, const char *, int, ...);
    using Open = int (*)(const char *, int, ...);
    static const auto realOpenAt = real<OpenAt>("openat");
    static const auto realOpen = real<Open>("open");
    const std::lock_guard lock(state().mutex);
    const bool watch = at ? watchedAt(dirfd, path) : inFolder(path);
    // A descriptor made with O_PATH only names a file: it reads, writes and flushes nothing, so
    // that its own calls are not watched.
    if ((flags & O_PATH) != 0) {
        if (watch && failing(FaultInjection::Call::LookUp))
            return -1;
        return at ? realOpenAt(dirfd, path, flags, mode) : realOpen(path, flags, mode);
    }
    const FaultInjection::Call kind = openKind(flags);
    if (watch && failing(kind))
        return -1;
    const int fd = at ? realOpenAt(dirfd, path, flags, mode) : realOpen(path, flags, mode);
    if (watch)
        opened(fd, kind == FaultInjection::Call::OpenFolder);
    return fd;
}

// Replaces the file at path in dirfd by a new one holding the swap's bytes, as another program
// would, through the C library itself so that nothing of it is recorded.
void swapFile(int dirfd, const char *path)
{
    State &s = state();
    if (!s.swapBytes)
        return;
    const QByteArray bytes = *std::exchange(s.swapBytes, std::nullopt);
    static const auto realUnlinkat = real<int (*)(int, const char *, int)>("unlinkat");
    static const auto realOpenAt = real<int (*)(int, const char *, int, ...)>("openat");
    static const auto realWrite = real<ssize_t (*)(int, const void *, size_t)>("write");
    static const auto realClose = real<int (*)(int)>("close");
    realUnlinkat(dirfd, path, 0);
    const int fd = realOpenAt(dirfd, path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written =
            realWrite(fd, bytes.constData(), size_t(bytes.size()));
        realClose(fd);
    }
}

// Records a rename of oldpath in olddirfd to newpath in newdirfd; true when it must fail.
bool renameFails(int olddirfd, const char *oldpath, int newdirfd, const char *newpath,
                 FaultInjection::Call call)
{
    if (!watchedAt(newdirfd, newpath))
        return false;
    if (failing(call))
        return true;
    if (std::exchange(state().loseRenamed, false)) {
        static const auto realUnlinkat = real<int (*)(int, const char *, int)>("unlinkat");
        realUnlinkat(olddirfd, oldpath, 0);
        realUnlinkat(newdirfd, newpath, 0);
        errno = EPERM;
        return true;
    }
    swapFile(olddirfd, oldpath);
    return false;
}

mode_t modeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int))
                                                                 : 0;
}

// A read or pread of count bytes from fd, which realRead makes for the bytes it may move.
template <typename RealRead> ssize_t readIn(int fd, size_t count, const RealRead &realRead)
{
    {
        const std::lock_guard lock(state().mutex);
        State &s = state();
        if (watched(fd) && s.beforeRead && !s.inAction) {
            s.inAction = true;
            s.beforeRead();
            s.inAction = false;
        }
        if (watched(fd)) {
            if (failing(FaultInjection::Call::Read))
                return -1;
            count = allowed(FaultInjection::Call::Read, count);
            if (s.readLimit >= 0)
                count = size_t(qBound<qint64>(0, s.readLimit - s.readSoFar, qint64(count)));
            const ssize_t done = count ? realRead(count) : 0;
            s.readSoFar += qMax<ssize_t>(done, 0);
            return done;
        }
    }
    // Unwatched reads may block (Qt's pipes): never while holding the lock.
    return realRead(count);
}

} // namespace

namespace FaultInjection {

void watch(const QByteArray &folder)
{
    const std::lock_guard lock(state().mutex);
    reset();
    state().folder = folder;
}

void passThrough(const std::function<bool(QByteArrayView name)> &passes)
{
    const std::lock_guard lock(state().mutex);
    state().passes = passes;
}

void fail(Call call, int error, int skip)
{
    const std::lock_guard lock(state().mutex);
    state().faults.append({call, error, skip});
}

void swapAtRename(const QByteArray &bytes)
{
    const std::lock_guard lock(state().mutex);
    state().swapBytes = bytes;
}

void loseAtRename()
{
    const std::lock_guard lock(state().mutex);
    state().loseRenamed = true;
}

void killAt(qsizetype index)
{
    const std::lock_guard lock(state().mutex);
    state().killAt = index;
}

void failAlways(Call call, int error)
{
    const std::lock_guard lock(state().mutex);
    state().lasting.insert(call, error);
}

void truncateReads(qint64 bytes)
{
    const std::lock_guard lock(state().mutex);
    state().readLimit = bytes;
    state().readSoFar = 0;
}

void beforeRead(const std::function<void()> &action)
{
    const std::lock_guard lock(state().mutex);
    state().beforeRead = action;
}

void shorten(Call call, qint64 bytes, int skip)
{
    const std::lock_guard lock(state().mutex);
    state().shortenings.append({call, bytes, skip});
}

qsizetype pendingFaults()
{
    const std::lock_guard lock(state().mutex);
    return state().faults.size() + state().shortenings.size();
}

QList<Call> calls()
{
    const std::lock_guard lock(state().mutex);
    return state().calls;
}

void reset()
{
    const std::lock_guard lock(state().mutex);
    State &s = state();
    s.folder.clear();
    s.descriptors.clear();
    s.folderHandles.clear();
    s.faults.clear();
    s.shortenings.clear();
    s.lasting.clear();
    s.calls.clear();
    s.killAt = -1;
    s.readLimit = -1;
    s.swapBytes.reset();
    s.loseRenamed = false;
    s.beforeRead = nullptr;
    s.passes = nullptr;
}

} // namespace FaultInjection

// The C library's functions, as the note store and Qt call them.
extern "C" {

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openIn(AT_FDCWD, path, flags, mode, false);
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openIn(AT_FDCWD, path, flags, mode, false);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openIn(dirfd, path, flags, mode, true);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openIn(dirfd, path, flags, mode, true);
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    static const auto realWrite = real<ssize_t (*)(int, const void *, size_t)>("write");
    {
        const std::lock_guard lock(state().mutex);
        if (watched(fd)) {
            if (failing(FaultInjection::Call::Write))
                return -1;
            count = allowed(FaultInjection::Call::Write, count);
            if (count == 0)
                return 0;
        }
    }
    return realWrite(fd, buffer, count);
}

ssize_t read(int fd, void *buffer, size_t count)
{
    static const auto realRead = real<ssize_t (*)(int, void *, size_t)>("read");
    return readIn(fd, count, [fd, buffer](size_t bytes) { return realRead(fd, buffer, bytes); });
}

ssize_t pread(int fd, void *buffer, size_t count, off_t offset)
{
    static const auto realPread = real<ssize_t (*)(int, void *, size_t, off_t)>("pread");
    return readIn(fd, count, [fd, buffer, offset](size_t bytes) {
        return realPread(fd, buffer, bytes, offset);
    });
}

ssize_t pread64(int fd, void *buffer, size_t count, off64_t offset)
{
    static const auto realPread64 = real<ssize_t (*)(int, void *, size_t, off64_t)>("pread64");
    return readIn(fd, count, [fd, buffer, offset](size_t bytes) {
        return realPread64(fd, buffer, bytes, offset);
    });
}

int ftruncate(int fd, off_t length)
{
    static const auto realFtruncate = real<int (*)(int, off_t)>("ftruncate");
    {
        const std::lock_guard lock(state().mutex);
        if (watched(fd) && failing(FaultInjection::Call::Truncate))
            return -1;
    }
    return realFtruncate(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    static const auto realFtruncate64 = real<int (*)(int, off64_t)>("ftruncate64");
    {
        const std::lock_guard lock(state().mutex);
        if (watched(fd) && failing(FaultInjection::Call::Truncate))
            return -1;
    }
    return realFtruncate64(fd, length);
}

int fdatasync(int fd)
{
    static const auto realFdatasync = real<int (*)(int)>("fdatasync");
    {
        const std::lock_guard lock(state().mutex);
        if (watched(fd) && failing(FaultInjection::Call::Fdatasync))
            return -1;
    }
    return realFdatasync(fd);
}

int fsync(int fd)
{
    static const auto realFsync = real<int (*)(int)>("fsync");
    {
        const std::lock_guard lock(state().mutex);
        if (watched(fd) &&
            failing(state().folderHandles.contains(fd) ? FaultInjection::Call::FsyncFolder
                                                       : FaultInjection::Call::Fsync))
            return -1;
    }
    return realFsync(fd);
}

int fchmod(int fd, mode_t mode)
{
    static const auto realFchmod = real<int (*)(int, mode_t)>("fchmod");
    {
        const std::lock_guard lock(state().mutex);
        if (watched(fd) && failing(FaultInjection::Call::Fchmod))
            return -1;
    }
    return realFchmod(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group)
{
    static const auto realFchown = real<int (*)(int, uid_t, gid_t)>("fchown");
    {
        const std::lock_guard lock(state().mutex);
        if (watched(fd) && failing(FaultInjection::Call::Fchown))
            return -1;
    }
    return realFchown(fd, owner, group);
}

int fsetxattr(int fd, const char *name, const void *value, size_t size, int flags)
{
    static const auto realFsetxattr =
        real<int (*)(int, const char *, const void *, size_t, int)>("fsetxattr");
    {
        const std::lock_guard lock(state().mutex);
        if (watched(fd) && failing(FaultInjection::Call::SetAttribute))
            return -1;
    }
    return realFsetxattr(fd, name, value, size, flags);
}

int linkat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, int flags)
{
    static const auto realLinkat =
        real<int (*)(int, const char *, int, const char *, int)>("linkat");
    {
        const std::lock_guard lock(state().mutex);
        if (watchedAt(newdirfd, newpath) && failing(FaultInjection::Call::Link))
            return -1;
    }
    return realLinkat(olddirfd, oldpath, newdirfd, newpath, flags);
}

int renameat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath)
{
    static const auto realRenameat =
        real<int (*)(int, const char *, int, const char *)>("renameat");
    {
        const std::lock_guard lock(state().mutex);
        if (renameFails(olddirfd, oldpath, newdirfd, newpath, FaultInjection::Call::Rename))
            return -1;
    }
    return realRenameat(olddirfd, oldpath, newdirfd, newpath);
}

int renameat2(int olddirfd, const char *oldpath, int newdirfd, const char *newpath,
              unsigned int flags)
{
    static const auto realRenameat2 =
        real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    {
        const std::lock_guard lock(state().mutex);
        const FaultInjection::Call call = (flags & RENAME_NOREPLACE) != 0
                                              ? FaultInjection::Call::RenameNoReplace
                                              : FaultInjection::Call::Rename;
        if (renameFails(olddirfd, oldpath, newdirfd, newpath, call))
            return -1;
    }
    return realRenameat2(olddirfd, oldpath, newdirfd, newpath, flags);
}

int rename(const char *oldpath, const char *newpath)
{
    static const auto realRename = real<int (*)(const char *, const char *)>("rename");
    {
        const std::lock_guard lock(state().mutex);
        if (renameFails(AT_FDCWD, oldpath, AT_FDCWD, newpath, FaultInjection::Call::Rename))
            return -1;
    }
    return realRename(oldpath, newpath);
}

int close(int fd)
{
    static const auto realClose = real<int (*)(int)>("close");
    const std::lock_guard lock(state().mutex);
    if (!watched(fd))
        return realClose(fd);
    state().descriptors.remove(fd);
    state().folderHandles.remove(fd);
    const bool fails = failing(FaultInjection::Call::Close);
    const int error = errno;
    const int result = realClose(fd);
    if (fails) {
        errno = error;
        return -1;
    }
    return result;
}

int unlinkat(int dirfd, const char *path, int flags)
{
    static const auto realUnlinkat = real<int (*)(int, const char *, int)>("unlinkat");
    {
        const std::lock_guard lock(state().mutex);
        if (watchedAt(dirfd, path) && failing(FaultInjection::Call::Unlink))
            return -1;
    }
    return realUnlinkat(dirfd, path, flags);
}

int unlink(const char *path)
{
    static const auto realUnlink = real<int (*)(const char *)>("unlink");
    {
        const std::lock_guard lock(state().mutex);
        if (inFolder(path) && failing(FaultInjection::Call::Unlink))
            return -1;
    }
    return realUnlink(path);
}

int stat(const char *path, struct stat *status)
{
    static const auto realStat = real<int (*)(const char *, struct stat *)>("stat");
    {
        const std::lock_guard lock(state().mutex);
        if (inFolder(path) && failing(FaultInjection::Call::Stat))
            return -1;
    }
    return realStat(path, status);
}

int stat64(const char *path, struct stat64 *status)
{
    static const auto realStat64 = real<int (*)(const char *, struct stat64 *)>("stat64");
    {
        const std::lock_guard lock(state().mutex);
        if (inFolder(path) && failing(FaultInjection::Call::Stat))
            return -1;
    }
    return realStat64(path, status);
}

int fstatat(int dirfd, const char *path, struct stat *status, int flags)
{
    static const auto realFstatat = real<int (*)(int, const char *, struct stat *, int)>("fstatat");
    {
        const std::lock_guard lock(state().mutex);
        if (watchedAt(dirfd, path) && failing(FaultInjection::Call::StatAt))
            return -1;
    }
    return realFstatat(dirfd, path, status, flags);
}

int fstatat64(int dirfd, const char *path, struct stat64 *status, int flags)
{
    static const auto realFstatat64 =
        real<int (*)(int, const char *, struct stat64 *, int)>("fstatat64");
    {
        const std::lock_guard lock(state().mutex);
        if (watchedAt(dirfd, path) && failing(FaultInjection::Call::StatAt))
            return -1;
    }
    return realFstatat64(dirfd, path, status, flags);
}

int fstat(int fd, struct stat *status)
{
    static const auto realFstat = real<int (*)(int, struct stat *)>("fstat");
    {
        const std::lock_guard lock(state().mutex);
        if (watched(fd) && failing(FaultInjection::Call::Fstat))
            return -1;
    }
    return realFstat(fd, status);
}

int fstat64(int fd, struct stat64 *status)
{
    static const auto realFstat64 = real<int (*)(int, struct stat64 *)>("fstat64");
    {
        const std::lock_guard lock(state().mutex);
        if (watched(fd) && failing(FaultInjection::Call::Fstat))
            return -1;
    }
    return realFstat64(fd, status);
}

int faccessat(int dirfd, const char *path, int mode, int flags)
{
    static const auto realFaccessat = real<int (*)(int, const char *, int, int)>("faccessat");
    {
        const std::lock_guard lock(state().mutex);
        if (watchedAt(dirfd, path) && failing(FaultInjection::Call::Access))
            return -1;
    }
    return realFaccessat(dirfd, path, mode, flags);
}

DIR *opendir(const char *path)
{
    static const auto realOpendir = real<DIR *(*)(const char *)>("opendir");
    {
        const std::lock_guard lock(state().mutex);
        if (inFolder(path))
            state().calls.append(FaultInjection::Call::ListFolder);
    }
    return realOpendir(path);
}

DIR *fdopendir(int fd)
{
    static const auto realFdopendir = real<DIR *(*)(int)>("fdopendir");
    {
        const std::lock_guard lock(state().mutex);
        if (watched(fd))
            state().calls.append(FaultInjection::Call::ListFolder);
    }
    return realFdopendir(fd);
}

} // extern "C"
