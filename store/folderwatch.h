#pragma once

#include "filedescriptor.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <optional>
#include <sys/types.h>

// Tells when what lies in a folder changes, where the system is known to tell every change: a
// folder on a local disk or in memory, watched through inotify. A network folder (NFS, SMB), a
// FUSE one, an overlay or one of a kind not known is not watched: a change made there by another
// machine, or behind the file system's back, is never told, and the caller must look at the
// folder itself. Nor is a folder watched when the system gives no watch (its limits reached).
class FolderWatch : public QObject
{
    Q_OBJECT

public:
    // Kinds of file system, as statfs names them (f_type).
    using Kinds = QList<quint32>;
    // The kernel's own local file systems, whose every change inotify tells: ext2/3/4, btrfs,
    // xfs, f2fs, tmpfs, and FAT and exFAT (the kernel's vfat, msdos and exfat).
    static Kinds localKinds();

    // Watches a folder only where its file system is of one of these kinds.
    explicit FolderWatch(Kinds watchedKinds = localKinds(), QObject *parent = nullptr);

    // False only when folder has been watched since the last call for it and nothing in it has
    // changed since: what the caller found there then still holds. Every other answer is true:
    // the first call for a folder, whose watch it starts where it can (and ends that of the
    // folder before), and every call for a folder that is not watched. A folder that was
    // replaced, moved, or had another mounted over it, is watched again.
    bool mayHaveChanged(const QString &folder);

signals:
    // Something changed in the watched folder: told once for a burst of changes, shortly after
    // the last, and only where no call of mayHaveChanged has taken the change since.
    void changed();

private:
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;

        friend bool operator==(const Identity &, const Identity &) = default;
    };

    static std::optional<Identity> identityOf(const QByteArray &folder);
    void follow(const QByteArray &folder);
    void stopWatching();
    // Reads every event the system has for the watch; true when one tells of a change.
    bool readEvents();
    void onEvents();

    const Kinds m_watchedKinds;
    FileDescriptor m_inotify;
    // After the descriptor: it stops listening before the descriptor closes.
    QSocketNotifier m_notifier{QSocketNotifier::Read};
    // The folder of the last call, as found then; m_watch is its watch, -1 when it has none.
    QByteArray m_folder;
    std::optional<Identity> m_identity;
    int m_watch = -1;
    bool m_changed = false;
    // Waits for the end of a burst of changes, and for no longer than LongestWait.
    QTimer m_settle;
    QElapsedTimer m_burst;
};
