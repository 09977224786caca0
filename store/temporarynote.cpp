#include "temporarynote.h"

#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int NameAttempts = 100;

// A hidden name that only this program makes.
QByteArray temporaryName()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".orvane-save-");
    for (int i = 0; i < 6; ++i)
        name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    return name;
}

// A file system without Unix owners and modes (FAT through FUSE or the kernel) refuses to set
// them even on the file this program has just made: that is no reason to refuse the note.
bool keepsNoModes(int error)
{
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

bool isMemberOf(gid_t group)
{
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    QList<gid_t> groups(qMax(count, 0));
    const int found = ::getgroups(int(groups.size()), groups.data());
    return groups.first(qMax(found, 0)).contains(group);
}

} // namespace

TemporaryNote::TemporaryNote(int folder) : m_folder(folder) {}

TemporaryNote::~TemporaryNote()
{
    if (!m_temporaryName.isEmpty())
        ::unlinkat(m_folder, m_temporaryName.constData(), 0);
}

int TemporaryNote::create()
{
    // Private from the first moment: 0600, before any byte is written.
    m_file = FileDescriptor(::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (m_file.isOpen()) {
        m_unnamed = true;
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR)
        return errno;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray name = temporaryName();
        m_file = FileDescriptor(
            ::openat(m_folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (m_file.isOpen()) {
            m_temporaryName = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int TemporaryNote::takeOwner(uid_t owner, gid_t group)
{
    struct stat status = {};
    if (::fstat(m_file.get(), &status) != 0)
        return errno;
    int result = 0;
    if (::geteuid() == 0) {
        if (status.st_uid != owner || status.st_gid != group)
            result = ::fchown(m_file.get(), owner, group);
    } else if (status.st_gid != group && isMemberOf(group)) {
        result = ::fchown(m_file.get(), uid_t(-1), group);
    }
    return result == 0 || keepsNoModes(errno) ? 0 : errno;
}

int TemporaryNote::setMode(mode_t mode)
{
    // The file was made 0600 less the umask; only a mode that differs is set.
    struct stat status = {};
    if (::fstat(m_file.get(), &status) != 0)
        return errno;
    if ((status.st_mode & 07777) == mode || ::fchmod(m_file.get(), mode) == 0)
        return 0;
    return keepsNoModes(errno) ? 0 : errno;
}

int TemporaryNote::write(const QByteArray &bytes)
{
    // A full disk or a size limit can stop a write part-way: go on until everything is written
    // or the system says why not.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count =
            ::write(m_file.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            return ENOSPC;
        done += count;
    }
    return 0;
}

int TemporaryNote::sync()
{
    return ::fdatasync(m_file.get()) == 0 ? 0 : errno;
}

int TemporaryNote::placeAsNew(const QByteArray &name, bool *placed)
{
    *placed = false;
    if (m_unnamed) {
        // linkat never replaces: a note made meanwhile by another program gives EEXIST.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file.get());
        if (::linkat(AT_FDCWD, self.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) !=
            0)
            return errno;
        *placed = true;
        return closeFile();
    }
    if (const int error = closeFile())
        return error;
    if (::renameat2(m_folder, m_temporaryName.constData(), m_folder, name.constData(),
                    RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
        // A file system that cannot rename without replacing: look first.
        struct stat status = {};
        if (::fstatat(m_folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            return EEXIST;
        if (::renameat(m_folder, m_temporaryName.constData(), m_folder, name.constData()) != 0)
            return errno;
    }
    m_temporaryName.clear();
    *placed = true;
    return 0;
}

int TemporaryNote::placeOver(const QByteArray &name, bool *placed)
{
    *placed = false;
    // A file without a name takes one only for the moment before it is renamed over the note;
    // a named one is closed first, as some file systems want.
    if (m_unnamed) {
        if (const int error = linkUnderTemporaryName())
            return error;
    } else if (const int error = closeFile()) {
        return error;
    }
    if (::renameat(m_folder, m_temporaryName.constData(), m_folder, name.constData()) != 0)
        return errno;
    m_temporaryName.clear();
    *placed = true;
    return m_file.isOpen() ? closeFile() : 0;
}

int TemporaryNote::linkUnderTemporaryName()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file.get());
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray name = temporaryName();
        if (::linkat(AT_FDCWD, self.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) ==
            0) {
            m_temporaryName = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int TemporaryNote::closeFile()
{
    return m_file.close() ? 0 : errno;
}
