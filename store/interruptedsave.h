#pragma once

#include <QByteArray>
#include <QString>

// Where a file system cannot rename a file over another, a save writes into the note itself,
// and the whole new text waits meanwhile in a hidden file beside it. That file is named after
// the note: ".orvane-save-of-" and the note's name, each byte but ASCII letters, digits, spaces,
// dots, hyphens and underscores written as %XX, so that a file system that refuses accented
// names takes it too. A save cut off while it wrote into the note is found again by that name.
QByteArray interruptedSaveName(QByteArrayView noteName);

// What a save cut off part-way left beside a note.
struct InterruptedSave
{
    enum class Found {
        None,       // nothing, or a file that holds no more than the note
        Waiting,    // a whole text other than the note's, under fileName
        Unreadable, // such a file lies there but cannot be read; problem says why
        Unseen,     // the look at that name failed: such a file may lie there; problem says why
    };
    Found found = Found::None;
    // The hidden file's name, in its folder.
    QString fileName;
    QString text;
    QString problem;
};

// Looks beside the note at notePath, or beside the note the user's link there leads to, as a
// save writes. Only a file of the user's, or of the note's owner, counts.
InterruptedSave findInterruptedSave(const QString &notePath);
