#pragma once

#include <QString>

namespace DiaryWords {

// What a system error means, said to the user in French: "le disque est plein" for ENOSPC. The
// errors a diary meets are worded here; any other is said plainly, the system's own words
// following in brackets.
QString systemError(int error);
// "What failed : the cause." (what is a sentence without its end).
QString failedBecause(const QString &what, int error);
// " (the cause)" to end a clause with, or nothing when no call failed (error 0).
QString causeInBrackets(int error);

} // namespace DiaryWords
