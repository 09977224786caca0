#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

// Makes the system calls that the note store makes in one folder fail on demand, and records
// them. Linked into a test executable, it stands in front of the C library's functions of the
// same names; calls that concern other files go straight through.
namespace FaultInjection {

enum class Call {
    OpenFolder,  // open of the folder itself
    OpenUnnamed, // openat with O_TMPFILE
    OpenNamed,   // openat with O_CREAT
    OpenFile,    // any other open of a file in the folder
    LookUp,      // open with O_PATH: a look at what a name is, which reads nothing
    Write,
    Truncate,  // ftruncate
    Read,      // read or pread
    Fdatasync, // fdatasync of a file: content only
    Fsync,     // fsync of a file: content, mode and owner
    FsyncFolder,
    Fchmod,
    Fchown,
    SetAttribute, // fsetxattr: an extended attribute or the access list
    Link,
    Rename,          // renameat, rename, renameat2 without flags: replaces the target
    RenameNoReplace, // renameat2 with RENAME_NOREPLACE: never replaces
    Close,
    Unlink,
    ListFolder,
    Stat,   // stat of a name in the folder
    StatAt, // fstatat of a name in the folder
    Fstat,  // fstat of a file open in the folder
    Access, // faccessat of a name in the folder
};

// Watches folder (an absolute path) from now on; forgets every earlier folder, fault and call.
void watch(const QByteArray &folder);
// Calls on the files of the watched folder whose name passes says yes to go straight through,
// unrecorded (other days' notes, which the window looks at for its marks); until reset.
void passThrough(const std::function<bool(QByteArrayView name)> &passes);
// The next call of this kind in the watched folder fails with error, after skip of them passed.
// A failed close still releases its descriptor, as on Linux; a failed read delivers nothing.
void fail(Call call, int error, int skip = 0);
// At the next rename in the watched folder, another program puts a file of its own holding bytes
// at the name being renamed, just before the rename happens.
void swapAtRename(const QByteArray &bytes);
// The next rename in the watched folder fails with EPERM and removes both of its files, as
// Debian 12's fusefat does when a file is renamed onto an accented name.
void loseAtRename();
// The process kills itself (SIGKILL) just before its call number index (from 0) in the watched
// folder, as a crash or a power cut would stop it there.
void killAt(qsizetype index);
// The next read or write (call) in the watched folder, after skip of them passed, moves at most
// bytes bytes: a short read or write, or with 0 a read that finds the end of the file early or a
// write that writes nothing.
void shorten(Call call, qint64 bytes, int skip = 0);
// Every call of this kind in the watched folder fails with error until reset.
void failAlways(Call call, int error);
// Reads in the watched folder deliver at most this many bytes each, then end of file.
void truncateReads(qint64 bytes);
// Runs action before each read in the watched folder, as another program changing the file
// while the store reads it; reads that action makes itself go straight through.
void beforeRead(const std::function<void()> &action);
// How many faults asked for have not happened yet.
qsizetype pendingFaults();
// The calls made in the watched folder since watch(), in order.
QList<Call> calls();
// Stops watching: every call goes straight through.
void reset();

} // namespace FaultInjection
