#pragma once

#include "filedescriptor.h"

#include <QByteArray>

#include <sys/types.h>

// Where a note's new content is once a save has tried to put it in the note's place.
struct Placement
{
    enum class Outcome {
        NotPlaced,   // the note, or its absence, is as it was; the new content is gone
        NameRefused, // the file system cannot make the note's name; nothing was changed
        Placed,      // the note holds its new content, on the disk
        Unconfirmed, // the note holds its new content, but the disk did not confirm it
        Unverified,  // the new content took the note's name, but the look that checks it failed
        Foreign,     // the note's name now leads to a file that this save did not write
        KeptAside,   // the note may be torn or gone; its new content lies whole under keptAs
        Waiting,     // the whole text of an earlier, cut-off save lies under keptAs; nothing was
                     // changed
        Lost,        // the file system lost the note and its new content: neither is on disk
    };
    Outcome outcome = Outcome::NotPlaced;
    // What went wrong, for every outcome but Placed (0 when no call failed); for Placed, why a
    // copy of the new content under keptAs could not be removed.
    int error = 0;
    QByteArray keptAs;
};

// The new content of a note, written in the note's folder before it takes the note's place.
// Where the file system allows it, the file has no name until it is placed (O_TMPFILE), so that
// a save killed part-way leaves nothing behind. Elsewhere (FAT, some network shares) it is named
// ".orvane-save-" and six letters or digits: hidden, and never a name a user gives a file, so
// that the leftover of a killed save cannot be taken for a user's file, nor a user's file for a
// leftover. It removes only the name it made itself, and only when the save did not place it and
// the new content is not needed there; and the note's hidden name of a save cut off earlier
// (see placeOver) only once the note holds its text.
//
// Each step before the placing answers 0 or the errno of its failure.
class TemporaryNote
{
public:
    // folder is borrowed: it must stay open while the temporary note lives.
    explicit TemporaryNote(int folder);
    ~TemporaryNote();
    TemporaryNote(const TemporaryNote &) = delete;
    TemporaryNote &operator=(const TemporaryNote &) = delete;

    int create();
    // The file being written, until it is placed.
    int descriptor() const { return m_file.get(); }
    // Whether the file system keeps Unix owners and modes (FAT does not).
    bool keepsModes() const { return m_keepsModes; }
    // For a note that replaces another: the former note's owner and group, where this user may
    // give them (root gives both; another user only a group he belongs to).
    int takeOwner(uid_t owner, gid_t group);
    int setMode(mode_t mode);
    // The extended attributes of the note open at note, and its access list when withAccessList
    // (see copyNoteAttributes).
    int copyAttributes(int note, bool withAccessList);
    int write(const QByteArray &bytes);
    // Flushes the content, mode and owner to the disk, so that a power cut after the note is
    // placed cannot leave it empty, torn, or with other rights.
    int sync();

    // Removes now what this save made under a name and did not place, so that a failure can say
    // what is left: the name that could not be removed, or nothing.
    QByteArray discard();

    // Places the file under name, which must not exist: EEXIST when another program made it in
    // the meantime. A file without a name is linked there directly.
    Placement placeAsNew(const QByteArray &name);
    // Puts the file in the place of the note called name: renamed over it in one step, or, on a
    // file system whose rename cannot replace a file, written into the note while the new
    // content stays whole under the note's own hidden name (see interruptedSaveName), on the disk
    // before the note is touched. After a failed or doubtful rename it looks at both names and
    // keeps the new content on the disk wherever it can.
    //
    // Both close the file, and check that the note's name then leads to the very file written.
    Placement placeOver(const QByteArray &name);

private:
    int linkUnderTemporaryName();
    int refusedName(const QByteArray &name) const;
    bool isThisFile(const char *name) const;
    bool refusalMeansNoModes(int error) const;
    Placement confirm(const QByteArray &name);
    Placement rewriteInPlace(const QByteArray &name);
    Placement nameAfterNote(const QByteArray &name);
    Placement recoverOver(const QByteArray &name, int error);
    Placement writeAgain(const QByteArray &name, int error);
    Placement keepAside(int error);

    int m_folder;
    FileDescriptor m_file;
    FileDescriptor m_held;
    QByteArray m_temporaryName;
    // The note's hidden name, once the new content lies under it (or an earlier save left the
    // same content there, which this save does not own).
    QByteArray m_keptName;
    bool m_ownsKeptName = false;
    QByteArray m_bytes;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    mode_t m_mode = 0600;
    bool m_unnamed = false;
    bool m_keepsModes = true;
};
