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
    Write,
    Read,
    Fdatasync,
    FsyncFolder,
    Fchmod,
    Fchown,
    Link,
    Rename,
    Close,
    Unlink,
    ListFolder,
    Lookup, // stat of a name in the folder
};

// Watches folder (an absolute path) from now on; forgets every earlier folder, fault and call.
void watch(const QByteArray &folder);
// The next call of this kind in the watched folder fails with error, after skip of them passed.
// A failed close still releases its descriptor, as on Linux; a failed read delivers nothing.
void fail(Call call, int error, int skip = 0);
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
