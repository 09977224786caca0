#pragma once

#include "placingresult.h"

#include <QByteArray>

struct NewContent;

// The file system lost the note called name and its new content in a rename that failed with
// error: the content is written again under the note's name, or else under a new hidden name,
// which the result gives.
PlacingResult writeAgain(const NewContent &content, const QByteArray &name, int error);
