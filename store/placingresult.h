#pragma once

#include <QByteArray>

// Where a note's new content is once a save has tried to put it in the note's place.
struct PlacingResult
{
    enum class Fate {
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
    Fate fate = Fate::NotPlaced;
    // What went wrong, for every fate but Placed (0 when no call failed); for Placed, why a copy
    // of the new content under keptAs could not be removed.
    int error = 0;
    QByteArray keptAs;
};
