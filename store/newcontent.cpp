#include "newcontent.h"

#include "filewriting.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

using Fate = PlacingResult::Fate;

bool NewContent::isAt(const char *name) const
{
    struct stat status = {};
    return ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && status.st_dev == device &&
           status.st_ino == inode;
}

// Someone who may write in the folder can put a file of his own at the temporary name between
// its making and the rename: the note's name must now lead to the very file written here.
PlacingResult NewContent::confirm(const QByteArray &name)
{
    // A look that fails says nothing of whose file it is; a note gone at once was taken away by
    // another program, as one replaced at once.
    struct stat status = {};
    const bool looked = ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!looked && errno != ENOENT)
        return {Fate::Unverified, errno, {}};
    if (!looked || status.st_dev != device || status.st_ino != inode)
        return {Fate::Foreign, 0, {}};
    if (file.isOpen() && !file.close())
        return {Fate::Unconfirmed, errno, {}};
    return {Fate::Placed, 0, {}};
}

NewContent::AfterRename NewContent::afterFailedRename(const QByteArray &name)
{
    // A rename that failed may still have happened.
    if (isAt(name.constData())) {
        temporaryName.clear();
        return AfterRename::NoteIsNew;
    }
    struct stat status = {};
    const bool noteThere = ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (isAt(temporaryName.constData()))
        return noteThere ? AfterRename::BothThere : AfterRename::NewFileOnly;
    temporaryName.clear();
    return noteThere ? AfterRename::NoteOnly : AfterRename::Neither;
}

PlacingResult NewContent::takeVacantName(const QByteArray &name)
{
    if (const int error = renameNoReplace(folder, temporaryName, name))
        return keptAside(error);
    temporaryName.clear();
    return confirm(name);
}

PlacingResult NewContent::keptAside(int error)
{
    if (!keptName.isEmpty())
        return {Fate::KeptAside, error, std::exchange(keptName, {})};
    return {Fate::KeptAside, error, std::exchange(temporaryName, {})};
}
