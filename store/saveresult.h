#pragma once

#include "notecoding.h"
#include "notestamp.h"

#include <QString>

// What became of a save; reason says in French why it failed.
struct SaveResult
{
    bool saved = false;
    QString reason;
    // What the save put at the note's name, even when its durability is in doubt; not looked at
    // (NotLooked) when the note was left as it was.
    NoteStamp stamp = {};
    // The coding the text was written in, with that stamp.
    NoteCoding coding = NoteCoding::Utf8;
    // The note was in Windows-1252 and is now in UTF-8, which the user is to be told once.
    bool becameUtf8 = false;
    // What the user must know of a save that succeeded, in French: that the note's rights were
    // not kept, and why. Empty when there is nothing to say.
    QString notice = {};
};
