#include "temporarynote.h"

#include "filewriting.h"
#include "noteattributes.h"
#include "restarting.h"
#include "rewriteinplace.h"
#include "writeagain.h"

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

// Not in linux/magic.h of every release.
constexpr long ExfatMagic = 0x2011BAB0;

using Fate = PlacingResult::Fate;
using AfterRename = NewContent::AfterRename;

// How a file system that refuses a name says so.
bool isNameRefusal(int error)
{
    return error == EPERM || error == EINVAL || error == EILSEQ;
}

} // namespace

TemporaryNote::TemporaryNote(int folder)
{
    m_content.folder = folder;
}

TemporaryNote::~TemporaryNote()
{
    if (!m_content.temporaryName.isEmpty())
        ::unlinkat(m_content.folder, m_content.temporaryName.constData(), 0);
    if (m_content.ownsKeptName && !m_content.keptName.isEmpty())
        ::unlinkat(m_content.folder, m_content.keptName.constData(), 0);
}

QByteArray TemporaryNote::discard()
{
    for (QByteArray *name : {&m_content.temporaryName, &m_content.keptName}) {
        if (name->isEmpty() || (name == &m_content.keptName && !m_content.ownsKeptName))
            continue;
        if (::unlinkat(m_content.folder, name->constData(), 0) != 0 && errno != ENOENT)
            return std::exchange(*name, {});
        name->clear();
    }
    return {};
}

int TemporaryNote::create()
{
    const int folder = m_content.folder;
    FileDescriptor &file = m_content.file;
    // Private from the first moment: 0600, before any byte is written.
    file =
        FileDescriptor(restarting(::openat, folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    m_unnamed = file.isOpen();
    if (!m_unnamed && errno != EOPNOTSUPP && errno != EISDIR)
        return errno;
    for (int attempt = 0; !file.isOpen() && attempt < NameAttempts; ++attempt) {
        const QByteArray name = temporaryName();
        file = FileDescriptor(restarting(::openat, folder, name.constData(), NewFileFlags, 0600));
        if (file.isOpen())
            m_content.temporaryName = name;
        else if (errno != EEXIST)
            return errno;
    }
    if (!file.isOpen())
        return EEXIST;

    // A file system keeps modes when the file has the mode it was made with (0600, less the
    // umask); FAT shows its own fixed mode instead.
    struct stat status = {};
    struct statfs system = {};
    if (::fstat(file.get(), &status) != 0 || ::fstatfs(file.get(), &system) != 0)
        return errno;
    m_content.device = status.st_dev;
    m_content.inode = status.st_ino;
    // A named file is closed before it is renamed; held open without access (O_PATH), it cannot
    // be freed meanwhile and its inode number given to a file put in its place.
    if (!m_unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.get());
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
    const int file = m_content.file.get();
    struct stat status = {};
    if (::fstat(file, &status) != 0)
        return errno;
    int result = 0;
    if (::geteuid() == 0) {
        if (status.st_uid != owner || status.st_gid != group)
            result = ::fchown(file, owner, group);
    } else if (status.st_gid != group && isUsersGroup(group)) {
        result = ::fchown(file, uid_t(-1), group);
    }
    return result == 0 || refusalMeansNoModes(errno) ? 0 : errno;
}

int TemporaryNote::setMode(mode_t mode)
{
    // The file was made 0600 less the umask; only a mode that differs is set.
    m_content.mode = mode;
    struct stat status = {};
    if (::fstat(m_content.file.get(), &status) != 0)
        return errno;
    if ((status.st_mode & 07777) == mode || ::fchmod(m_content.file.get(), mode) == 0)
        return 0;
    return refusalMeansNoModes(errno) ? 0 : errno;
}

int TemporaryNote::copyAttributes(int note, bool withAccessList)
{
    return copyNoteAttributes(note, m_content.file.get(), withAccessList);
}

int TemporaryNote::write(const QByteArray &bytes)
{
    m_content.bytes = bytes;
    return writeAll(m_content.file.get(), bytes);
}

int TemporaryNote::sync()
{
    return restarting(::fsync, m_content.file.get()) == 0 ? 0 : errno;
}

PlacingResult TemporaryNote::placeAsNew(const QByteArray &name)
{
    if (m_unnamed) {
        // linkat never replaces: a note made meanwhile by another program gives EEXIST.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_content.file.get());
        if (::linkat(AT_FDCWD, self.constData(), m_content.folder, name.constData(),
                     AT_SYMLINK_FOLLOW) != 0)
            return {Fate::NotPlaced, errno, {}};
        return m_content.confirm(name);
    }
    // A trial that fails otherwise proves nothing: the rename says.
    if (const int error = nameTrial(name); isNameRefusal(error))
        return {Fate::NameRefused, error, {}};
    if (!m_content.file.close())
        return {Fate::NotPlaced, errno, {}};
    if (const int error = renameNoReplace(m_content.folder, m_content.temporaryName, name)) {
        // A rename that failed may still have happened.
        if (m_content.isAt(name.constData())) {
            m_content.temporaryName.clear();
            return {Fate::Unconfirmed, error, {}};
        }
        return {Fate::NotPlaced, error, {}};
    }
    m_content.temporaryName.clear();
    return m_content.confirm(name);
}

// The promise of every way below: at every instant the former note or its new text lies whole on
// the disk; when the note could not be made whole, the new text stays whole in a hidden file
// (the note's ".orvane-save-of-" name, or the save's own ".orvane-save-") that the failure names,
// and which nothing removes until the note holds that text. Which failure leads to which way:
//
//   the file cannot take a temporary name, or be closed    not placed: the note is as it was
//   the note's name cannot be shown to be one that the     rewritten in place: a rename onto a
//   file system makes (FAT through FUSE with accents)      name it cannot make may lose both files
//   the rename cannot replace a file (EEXIST)              rewritten in place
//   the rename succeeds                                    confirmed at the note's name
//   the rename fails otherwise, and then
//     the note's name leads to the new file                unconfirmed: the text is in place
//     the note and the new file are both there             not placed
//     only the note is there                               not placed
//     only the new file is there                           it takes the vacant name, or is kept
//                                                          aside where it is
//     neither is there                                     written again, or kept aside under a
//                                                          new hidden name, or lost
//
// Rewritten in place, the new text takes the note's hidden name first: a failure then leaves the
// note as it was (not placed, or waiting when an earlier save's other text lies there); a failure
// once the note is touched keeps the text aside under the hidden name; once the note holds it, a
// hidden copy that cannot be removed is told with the success.
PlacingResult TemporaryNote::placeOver(const QByteArray &name)
{
    // A file without a name takes one only for the moment before it is renamed over the note;
    // a named one is closed first, as some file systems want.
    if (m_unnamed) {
        if (const int error = linkUnderTemporaryName())
            return {Fate::NotPlaced, error, {}};
    } else {
        if (!m_content.file.close())
            return {Fate::NotPlaced, errno, {}};
        if (nameTrial(name) != 0)
            return rewriteInPlace(m_content, name);
    }
    if (::renameat(m_content.folder, m_content.temporaryName.constData(), m_content.folder,
                   name.constData()) == 0) {
        m_content.temporaryName.clear();
        return m_content.confirm(name);
    }
    const int error = errno;
    // A file system whose rename never replaces a file (Debian 13's fusefat).
    if (error == EEXIST)
        return rewriteInPlace(m_content, name);
    switch (m_content.afterFailedRename(name)) {
    case AfterRename::NoteIsNew:
        return {Fate::Unconfirmed, error, {}};
    case AfterRename::NewFileOnly:
        return m_content.takeVacantName(name);
    case AfterRename::Neither:
        return writeAgain(m_content, name, error);
    case AfterRename::BothThere:
    case AfterRename::NoteOnly:
        break;
    }
    return {Fate::NotPlaced, error, {}};
}

// Some file systems of other systems' making (FAT through FUSE) refuse names with accents: tried
// on a name of this program's own that carries the note's name, made and removed at once. Unix
// file systems, which keep modes, take any name.
int TemporaryNote::nameTrial(const QByteArray &name) const
{
    if (m_keepsModes ||
        std::all_of(name.begin(), name.end(), [](char c) { return (uchar(c) & 0x80) == 0; }))
        return 0;
    const QByteArray probe = temporaryName() + '-' + name;
    FileDescriptor file(::openat(m_content.folder, probe.constData(), NewFileFlags, 0600));
    if (!file.isOpen())
        return errno;
    file.close();
    ::unlinkat(m_content.folder, probe.constData(), 0);
    return 0;
}

int TemporaryNote::linkUnderTemporaryName()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_content.file.get());
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray name = temporaryName();
        if (::linkat(AT_FDCWD, self.constData(), m_content.folder, name.constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            m_content.temporaryName = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}
