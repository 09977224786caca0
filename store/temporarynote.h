#pragma once

#include "filedescriptor.h"
#include "newcontent.h"
#include "placingresult.h"

#include <QByteArray>

#include <sys/types.h>

// The new content of a note, written in the note's folder before it takes the note's place.
// Where the file system allows it, the file has no name until it is placed (O_TMPFILE), so that
// a save killed part-way leaves nothing behind. Elsewhere (FAT, some network shares) it is named
// ".orvane-save-" and six letters or digits: hidden, and never a name a user gives a file, so
// that the leftover of a killed save cannot be taken for a user's file, nor a user's file for a
// leftover. It removes only the name it made itself, and only when the save did not place it and
// the new content is not needed there; and the note's hidden name of a save cut off earlier
// (see rewriteInPlace) only once the note holds its text.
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
    PlacingResult placeAsNew(const QByteArray &name);
    // Puts the file in the place of the note called name: renamed over it in one step, or, where
    // a rename cannot be trusted, written into the note while the new content stays whole beside
    // it. Which failure leads to which way is said there.
    //
    // Both close the file, and check that the note's name then leads to the very file written.
    PlacingResult placeOver(const QByteArray &name);

private:
    int linkUnderTemporaryName();
    // 0 when the file system can make name, else the errno of the trial.
    int nameTrial(const QByteArray &name) const;
    bool refusalMeansNoModes(int error) const;

    NewContent m_content;
    FileDescriptor m_held;
    bool m_unnamed = false;
    bool m_keepsModes = true;
};
