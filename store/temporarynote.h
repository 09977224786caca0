#pragma once

#include "filedescriptor.h"

#include <QByteArray>

#include <sys/types.h>

// The new content of a note, written in the note's folder before it takes the note's place.
// Where the file system allows it, the file has no name until it is placed (O_TMPFILE), so that
// a save killed part-way leaves nothing behind. Elsewhere (FAT, some network shares) it is named
// ".orvane-save-" and six letters or digits: hidden, and never a name a user gives a file, so
// that the leftover of a killed save cannot be taken for a user's file, nor a user's file for a
// leftover. It removes only the name it made itself, and only when the save did not place it.
//
// Each step answers 0 or the errno of its failure.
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
    // For a note that replaces another: the former note's owner and group, where this user may
    // give them (root gives both; another user only a group he belongs to).
    int takeOwner(uid_t owner, gid_t group);
    int setMode(mode_t mode);
    int write(const QByteArray &bytes);
    // Flushes the content to the disk, so that a power cut after the note is placed cannot leave
    // it empty or torn.
    int sync();

    // Places the file under name, which must not exist: EEXIST when another program made it in
    // the meantime. A file without a name is linked there directly.
    int placeAsNew(const QByteArray &name, bool *placed);
    // Renames the file over the note called name, in one step.
    //
    // Both close the file; *placed tells whether the note took the new content even though the
    // answer is a failure (a close that failed afterwards).
    int placeOver(const QByteArray &name, bool *placed);

private:
    int linkUnderTemporaryName();
    int closeFile();

    int m_folder;
    FileDescriptor m_file;
    QByteArray m_temporaryName;
    bool m_unnamed = false;
};
