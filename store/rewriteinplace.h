#pragma once

#include "placingresult.h"

#include <QByteArray>

struct NewContent;

// Puts the new content in the place of the note called name without a rename over it: the
// content first takes the note's own hidden name (see interruptedSaveName), on the disk before
// the note is touched, and stays whole there until the note holds it, so that at every moment one
// of the two is whole on the disk and a save cut off is found from the note. The note is then
// written over, cut to the new length (some file systems ignore O_TRUNC), flushed and read back:
// a file system that misbehaves in renames may misbehave here too.
PlacingResult rewriteInPlace(NewContent &content, const QByteArray &name);
