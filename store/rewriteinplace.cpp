#include "rewriteinplace.h"

#include "filecontent.h"
#include "filewriting.h"
#include "interruptedsave.h"
#include "newcontent.h"
#include "notelimits.h"
#include "restarting.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

using Fate = PlacingResult::Fate;

// Gives the new content the note's hidden name, and flushes the folder so that the name is on
// the disk before the note is written into. A file already there is the text of a save cut off
// earlier: when it holds this very text it stands for this save's file; when the note holds it
// already it is a leftover, and goes; any other is the user's to take or leave, never written
// over.
PlacingResult nameAfterNote(NewContent &content, const QByteArray &name)
{
    const int folder = content.folder;
    const QByteArray kept = interruptedSaveName(name);
    int error = renameNoReplace(folder, content.temporaryName, kept);
    if (error == EEXIST) {
        QByteArray waiting;
        const int unread = readWholeFile(folder, kept, MaximumNoteSize, &waiting);
        if (unread == 0 && waiting == content.bytes) {
            content.keptName = kept;
            return restarting(::fsync, folder) == 0 ? PlacingResult{Fate::Placed, 0, {}}
                                                    : PlacingResult{Fate::NotPlaced, errno, {}};
        }
        if (unread != ENOENT && (unread != 0 || readBack(folder, name, waiting) != 0))
            return {Fate::Waiting, EEXIST, kept};
        if (::unlinkat(folder, kept.constData(), 0) != 0 && errno != ENOENT)
            return {Fate::NotPlaced, errno, {}};
        error = renameNoReplace(folder, content.temporaryName, kept);
    }
    if (error == EEXIST)
        return {Fate::Waiting, EEXIST, kept};
    if (error != 0)
        return {Fate::NotPlaced, error, {}};
    content.temporaryName.clear();
    content.keptName = kept;
    content.ownsKeptName = true;
    if (restarting(::fsync, folder) != 0)
        return {Fate::NotPlaced, errno, {}};
    return {Fate::Placed, 0, {}};
}

// Writes bytes over the note open at note; 0 or the errno of the first call that failed.
int writeOver(int note, const QByteArray &bytes)
{
    int error = writeAll(note, bytes);
    if (error == 0 && restarting(::ftruncate, note, off_t(bytes.size())) != 0) {
        error = errno;
        // Debian 12's fusefat refuses to cut a file to a length that it does not shorten; a note
        // that has the new length already needs no cut (and is read back all the same).
        struct stat status = {};
        if (::fstat(note, &status) == 0 && status.st_size == bytes.size())
            error = 0;
    }
    if (error == 0 && restarting(::fsync, note) != 0)
        error = errno;
    return error;
}

} // namespace

PlacingResult rewriteInPlace(NewContent &content, const QByteArray &name)
{
    if (PlacingResult named = nameAfterNote(content, name); named.fate != Fate::Placed)
        return named;
    FileDescriptor note(restarting(::openat, content.folder, name.constData(),
                                   O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!note.isOpen())
        return {Fate::NotPlaced, errno, {}};
    int error = writeOver(note.get(), content.bytes);
    if (!note.close() && error == 0)
        error = errno;
    if (error == 0)
        error = readBack(content.folder, name, content.bytes);
    if (error != 0)
        return content.keptAside(error);
    // The note holds the text now, whichever save wrote it first; a copy that stays is told.
    const QByteArray kept = std::exchange(content.keptName, {});
    if (::unlinkat(content.folder, kept.constData(), 0) != 0 && errno != ENOENT)
        return {Fate::Placed, errno, kept};
    return {Fate::Placed, 0, {}};
}
