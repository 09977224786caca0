#include "temporarynote.h"

#include "filecontent.h"
#include "interruptedsave.h"
#include "noteattributes.h"
#include "notelimits.h"
#include "restarting.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr int NameAttempts = 100;
constexpr int NamedFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
// Not in linux/magic.h of every release.
constexpr long ExfatMagic = 0x2011BAB0;

using Outcome = Placement::Outcome;

// A hidden name that only this program makes.
QByteArray temporaryName()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".orvane-save-");
    for (int i = 0; i < 6; ++i)
        name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    return name;
}

// A full disk or a size limit can stop a write part-way: go on until everything is written or
// the system says why not.
int writeAll(int file, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(file, bytes.constData() + done, size_t(bytes.size() - done));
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

// Reads the file called name afresh: 0 when it holds exactly bytes, the errno of the open or read
// that failed, or EIO when it holds other bytes (the file system did not keep what it was given).
int readBack(int folder, const QByteArray &name, const QByteArray &bytes)
{
    const FileDescriptor file(restarting(::openat, folder, name.constData(),
                                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen())
        return errno;
    QByteArray read(bytes.size() + 1, '\0');
    qsizetype done = 0;
    while (done < read.size()) {
        const ssize_t count =
            ::pread(file.get(), read.data() + done, size_t(read.size() - done), off_t(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            break;
        done += count;
    }
    return done == bytes.size() && QByteArrayView(read).first(done) == bytes ? 0 : EIO;
}

// Writes a whole new file called name, flushed; 0 or the errno of the failure.
int writeNewFile(int folder, const QByteArray &name, const QByteArray &bytes, mode_t mode)
{
    FileDescriptor file(restarting(::openat, folder, name.constData(), NamedFlags, mode));
    if (!file.isOpen())
        return errno;
    int error = writeAll(file.get(), bytes);
    if (error == 0 && restarting(::fsync, file.get()) != 0)
        error = errno;
    if (!file.close() && error == 0)
        error = errno;
    if (error != 0)
        ::unlinkat(folder, name.constData(), 0);
    return error;
}

// Renames without replacing; a file system that cannot promise that is asked to look first.
int renameNoReplace(int folder, const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    struct stat status = {};
    if (::fstatat(folder, to.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(folder, from.constData(), folder, to.constData()) == 0 ? 0 : errno;
}

} // namespace

TemporaryNote::TemporaryNote(int folder) : m_folder(folder) {}

TemporaryNote::~TemporaryNote()
{
    if (!m_temporaryName.isEmpty())
        ::unlinkat(m_folder, m_temporaryName.constData(), 0);
    if (m_ownsKeptName && !m_keptName.isEmpty())
        ::unlinkat(m_folder, m_keptName.constData(), 0);
}

QByteArray TemporaryNote::discard()
{
    for (QByteArray *name : {&m_temporaryName, &m_keptName}) {
        if (name->isEmpty() || (name == &m_keptName && !m_ownsKeptName))
            continue;
        if (::unlinkat(m_folder, name->constData(), 0) != 0 && errno != ENOENT)
            return std::exchange(*name, {});
        name->clear();
    }
    return {};
}

int TemporaryNote::create()
{
    // Private from the first moment: 0600, before any byte is written.
    m_file =
        FileDescriptor(restarting(::openat, m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    m_unnamed = m_file.isOpen();
    if (!m_unnamed && errno != EOPNOTSUPP && errno != EISDIR)
        return errno;
    for (int attempt = 0; !m_file.isOpen() && attempt < NameAttempts; ++attempt) {
        const QByteArray name = temporaryName();
        m_file = FileDescriptor(restarting(::openat, m_folder, name.constData(), NamedFlags, 0600));
        if (m_file.isOpen())
            m_temporaryName = name;
        else if (errno != EEXIST)
            return errno;
    }
    if (!m_file.isOpen())
        return EEXIST;

    // A file system keeps modes when the file has the mode it was made with (0600, less the
    // umask); FAT shows its own fixed mode instead.
    struct stat status = {};
    struct statfs system = {};
    if (::fstat(m_file.get(), &status) != 0 || ::fstatfs(m_file.get(), &system) != 0)
        return errno;
    m_device = status.st_dev;
    m_inode = status.st_ino;
    // A named file is closed before it is renamed; held open without access (O_PATH), it cannot
    // be freed meanwhile and its inode number given to a file put in its place.
    if (!m_unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file.get());
        m_held = FileDescriptor(::open(self.constData(), O_PATH | O_CLOEXEC));
        if (!m_held.isOpen())
            return errno;
    }
    m_keepsModes = system.f_type != MSDOS_SUPER_MAGIC && system.f_type != ExfatMagic &&
                   (status.st_mode & 0177) == 0;
    return 0;
}

// A file system without Unix owners and modes refuses to set them even on the file this program
// has just made: that is no reason to refuse the note. Where modes are kept, EPERM is a true
// refusal (root without the capability), and the note would lose its owner or its mode.
bool TemporaryNote::refusalMeansNoModes(int error) const
{
    return error == ENOSYS || error == EOPNOTSUPP || (error == EPERM && !m_keepsModes);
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
    } else if (status.st_gid != group && isUsersGroup(group)) {
        result = ::fchown(m_file.get(), uid_t(-1), group);
    }
    return result == 0 || refusalMeansNoModes(errno) ? 0 : errno;
}

int TemporaryNote::setMode(mode_t mode)
{
    // The file was made 0600 less the umask; only a mode that differs is set.
    m_mode = mode;
    struct stat status = {};
    if (::fstat(m_file.get(), &status) != 0)
        return errno;
    if ((status.st_mode & 07777) == mode || ::fchmod(m_file.get(), mode) == 0)
        return 0;
    return refusalMeansNoModes(errno) ? 0 : errno;
}

int TemporaryNote::copyAttributes(int note, bool withAccessList)
{
    return copyNoteAttributes(note, m_file.get(), withAccessList);
}

int TemporaryNote::write(const QByteArray &bytes)
{
    m_bytes = bytes;
    return writeAll(m_file.get(), bytes);
}

int TemporaryNote::sync()
{
    return restarting(::fsync, m_file.get()) == 0 ? 0 : errno;
}

Placement TemporaryNote::placeAsNew(const QByteArray &name)
{
    if (m_unnamed) {
        // linkat never replaces: a note made meanwhile by another program gives EEXIST.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file.get());
        if (::linkat(AT_FDCWD, self.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) !=
            0)
            return {Outcome::NotPlaced, errno, {}};
        return confirm(name);
    }
    if (const int error = refusedName(name))
        return {Outcome::NameRefused, error, {}};
    if (!m_file.close())
        return {Outcome::NotPlaced, errno, {}};
    if (const int error = renameNoReplace(m_folder, m_temporaryName, name)) {
        // A rename that failed may still have happened.
        if (isThisFile(name.constData())) {
            m_temporaryName.clear();
            return {Outcome::Unconfirmed, error, {}};
        }
        return {Outcome::NotPlaced, error, {}};
    }
    m_temporaryName.clear();
    return confirm(name);
}

Placement TemporaryNote::placeOver(const QByteArray &name)
{
    // A file without a name takes one only for the moment before it is renamed over the note;
    // a named one is closed first, as some file systems want.
    if (m_unnamed) {
        if (const int error = linkUnderTemporaryName())
            return {Outcome::NotPlaced, error, {}};
    } else {
        if (!m_file.close())
            return {Outcome::NotPlaced, errno, {}};
        // A file system that cannot make this name may lose both files in a rename onto it
        // (Debian 12's fusefat with accented names): the note is written into instead.
        if (refusedName(name) != 0)
            return rewriteInPlace(name);
    }
    if (::renameat(m_folder, m_temporaryName.constData(), m_folder, name.constData()) == 0) {
        m_temporaryName.clear();
        return confirm(name);
    }
    // A file system whose rename never replaces a file (Debian 13's fusefat).
    if (errno == EEXIST)
        return rewriteInPlace(name);
    return recoverOver(name, errno);
}

// Someone who may write in the folder can put a file of his own at the temporary name between
// its making and the rename: the note's name must now lead to the very file written here.
Placement TemporaryNote::confirm(const QByteArray &name)
{
    // A look that fails says nothing of whose file it is; a note gone at once was taken away by
    // another program, as one replaced at once.
    struct stat status = {};
    const bool looked = ::fstatat(m_folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!looked && errno != ENOENT)
        return {Outcome::Unverified, errno, {}};
    if (!looked || status.st_dev != m_device || status.st_ino != m_inode)
        return {Outcome::Foreign, 0, {}};
    if (m_file.isOpen() && !m_file.close())
        return {Outcome::Unconfirmed, errno, {}};
    return {Outcome::Placed, 0, {}};
}

bool TemporaryNote::isThisFile(const char *name) const
{
    struct stat status = {};
    return ::fstatat(m_folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           status.st_dev == m_device && status.st_ino == m_inode;
}

// The new content stays whole under the note's hidden name until the note holds it, so that at
// every moment one of the two is whole on the disk, and a save cut off is found from the note.
// The note is written over, cut to the new length (some file systems ignore O_TRUNC), then read
// back: a file system that misbehaves in renames may misbehave here too.
Placement TemporaryNote::rewriteInPlace(const QByteArray &name)
{
    if (Placement named = nameAfterNote(name); named.outcome != Outcome::Placed)
        return named;
    FileDescriptor note(restarting(::openat, m_folder, name.constData(),
                                   O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!note.isOpen())
        return {Outcome::NotPlaced, errno, {}};
    int error = writeAll(note.get(), m_bytes);
    if (error == 0 && restarting(::ftruncate, note.get(), off_t(m_bytes.size())) != 0)
        error = errno;
    if (error == 0 && restarting(::fsync, note.get()) != 0)
        error = errno;
    if (!note.close() && error == 0)
        error = errno;
    if (error == 0)
        error = readBack(m_folder, name, m_bytes);
    if (error != 0)
        return keepAside(error);
    // The note holds the text now, whichever save wrote it first; a copy that stays is told.
    const QByteArray kept = std::exchange(m_keptName, {});
    if (::unlinkat(m_folder, kept.constData(), 0) != 0 && errno != ENOENT)
        return {Outcome::Placed, errno, kept};
    return {Outcome::Placed, 0, {}};
}

// Gives the new content the note's hidden name, and flushes the folder so that the name is on
// the disk before the note is written into. A file already there is the text of a save cut off
// earlier: when it holds this very text it stands for this save's file; when the note holds it
// already it is a leftover, and goes; any other is the user's to take or leave, never written
// over.
Placement TemporaryNote::nameAfterNote(const QByteArray &name)
{
    const QByteArray kept = interruptedSaveName(name);
    int error = renameNoReplace(m_folder, m_temporaryName, kept);
    if (error == EEXIST) {
        QByteArray waiting;
        const int unread = readWholeFile(m_folder, kept, MaximumNoteSize, &waiting);
        if (unread == 0 && waiting == m_bytes) {
            m_keptName = kept;
            return restarting(::fsync, m_folder) == 0 ? Placement{Outcome::Placed, 0, {}}
                                                      : Placement{Outcome::NotPlaced, errno, {}};
        }
        if (unread != ENOENT && (unread != 0 || readBack(m_folder, name, waiting) != 0))
            return {Outcome::Waiting, EEXIST, kept};
        if (::unlinkat(m_folder, kept.constData(), 0) != 0 && errno != ENOENT)
            return {Outcome::NotPlaced, errno, {}};
        error = renameNoReplace(m_folder, m_temporaryName, kept);
    }
    if (error == EEXIST)
        return {Outcome::Waiting, EEXIST, kept};
    if (error != 0)
        return {Outcome::NotPlaced, error, {}};
    m_temporaryName.clear();
    m_keptName = kept;
    m_ownsKeptName = true;
    if (restarting(::fsync, m_folder) != 0)
        return {Outcome::NotPlaced, errno, {}};
    return {Outcome::Placed, 0, {}};
}

// After a rename over the note that failed, what is at the two names says what happened.
Placement TemporaryNote::recoverOver(const QByteArray &name, int error)
{
    if (isThisFile(name.constData())) {
        m_temporaryName.clear();
        return {Outcome::Unconfirmed, error, {}};
    }
    struct stat status = {};
    const bool noteThere = ::fstatat(m_folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (isThisFile(m_temporaryName.constData())) {
        if (noteThere)
            return {Outcome::NotPlaced, error, {}};
        // The note went and its new content stayed: it takes the note's name.
        if (const int again = renameNoReplace(m_folder, m_temporaryName, name))
            return keepAside(again);
        m_temporaryName.clear();
        return confirm(name);
    }
    m_temporaryName.clear();
    if (noteThere)
        return {Outcome::NotPlaced, error, {}};
    return writeAgain(name, error);
}

// The file system lost the note and its new content: the content is written again under the
// note's name, or else under a new temporary name.
Placement TemporaryNote::writeAgain(const QByteArray &name, int error)
{
    if (writeNewFile(m_folder, name, m_bytes, m_mode) == 0)
        return {Outcome::Placed, 0, {}};
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray aside = temporaryName();
        const int failure = writeNewFile(m_folder, aside, m_bytes, m_mode);
        if (failure == 0)
            return {Outcome::KeptAside, error, aside};
        if (failure != EEXIST)
            break;
    }
    return {Outcome::Lost, error, {}};
}

Placement TemporaryNote::keepAside(int error)
{
    if (!m_keptName.isEmpty())
        return {Outcome::KeptAside, error, std::exchange(m_keptName, {})};
    return {Outcome::KeptAside, error, std::exchange(m_temporaryName, {})};
}

// Some file systems of other systems' making (FAT through FUSE) refuse names with accents
// (EPERM, EINVAL or EILSEQ): tried on a name of this program's own that carries the note's
// name, made and removed at once. Unix file systems, which keep modes, take any name.
int TemporaryNote::refusedName(const QByteArray &name) const
{
    if (m_keepsModes ||
        std::all_of(name.begin(), name.end(), [](char c) { return (uchar(c) & 0x80) == 0; }))
        return 0;
    const QByteArray probe = temporaryName() + '-' + name;
    FileDescriptor file(::openat(m_folder, probe.constData(), NamedFlags, 0600));
    if (!file.isOpen())
        return errno == EPERM || errno == EINVAL || errno == EILSEQ ? errno : 0;
    file.close();
    ::unlinkat(m_folder, probe.constData(), 0);
    return 0;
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
