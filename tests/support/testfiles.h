#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>
#include <sys/types.h>

// Files as the suites make and look at them: by their bytes, with the system's own calls where
// Qt would hide what counts (modes, links, FIFOs).
namespace TestFiles {

bool write(const QString &path, QByteArrayView bytes);
// The file's bytes, or nothing when it cannot be read.
std::optional<QByteArray> read(const QString &path);
// The same for a file whose name is given as its bytes, which need not be UTF-8 (a note named
// on Windows, "jeudi 24 d\xE9cembre 2026.jnl"), in folder.
bool writeNamed(const QString &folder, const QByteArray &name, QByteArrayView bytes);
std::optional<QByteArray> readNamed(const QString &folder, const QByteArray &name);
// The names in folder as their bytes, sorted.
QList<QByteArray> nameBytes(const QString &folder);
// The type and mode bits of the entry at path, links not followed; 0 when there is none.
mode_t mode(const QString &path);
bool makeFifo(const QString &path);
// Everything below folder, links not followed: each entry's type and mode with a file's bytes or
// a link's target. Two equal snapshots mean nothing was changed, added or left behind.
QMap<QString, QByteArray> snapshot(const QString &folder);
// The value of the extended attribute name of the file at path; nothing when it has none.
std::optional<QByteArray> attribute(const QString &path, const char *name);
// An access list that gives user as much as the owner (read and write), as Linux keeps it in the
// attribute system.posix_acl_access: the group may read, others nothing, and the mask is rw.
QByteArray accessList(uid_t user);

} // namespace TestFiles
