#pragma once

#include <QByteArray>

#include <fcntl.h>
#include <sys/types.h>

// The file calls that a save makes to write a note's new content and put it under a name.
// Each answers 0 or the errno of the call that failed.

// How many hidden names a save tries before it gives up: the chance that all are taken is nil.
constexpr int NameAttempts = 100;
// A file made under a name of the save's own, never one that exists.
constexpr int NewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;

// A hidden name that only this program makes: ".orvane-save-" and six letters or digits.
QByteArray temporaryName();
// A full disk or a size limit can stop a write part-way: it goes on until everything is written
// or the system says why not.
int writeAll(int file, const QByteArray &bytes);
// Reads the file called name in folder afresh: EIO when it holds other bytes than bytes (the
// file system did not keep what it was given).
int readBack(int folder, const QByteArray &name, const QByteArray &bytes);
// Writes a whole new file called name, flushed, and removes it again when that fails.
int writeNewFile(int folder, const QByteArray &name, const QByteArray &bytes, mode_t mode);
// Renames without replacing; a file system that cannot promise that is asked to look first.
int renameNoReplace(int folder, const QByteArray &from, const QByteArray &to);
