#include "folderwatch.h"

#include "codepage.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <utility>

namespace {

// A burst of changes (a save makes three or four within a millisecond) has ended when none has
// come for SettleTime; a folder that never stops changing is told of every LongestWait.
constexpr int SettleTime = 30;
constexpr qint64 LongestWait = 300;

// What changes the answer of a look at a name in the folder: names that come, go or move, the
// rights of the folder and of what lies in it, and the folder itself going.
constexpr uint32_t WatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// After these the watch no longer follows the folder at its path, or has gone.
constexpr uint32_t WatchEnds = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

} // namespace

FolderWatch::Kinds FolderWatch::localKinds()
{
    return {EXT4_SUPER_MAGIC, BTRFS_SUPER_MAGIC, XFS_SUPER_MAGIC,  F2FS_SUPER_MAGIC,
            TMPFS_MAGIC,      MSDOS_SUPER_MAGIC, EXFAT_SUPER_MAGIC};
}

FolderWatch::FolderWatch(Kinds watchedKinds, QObject *parent)
    : QObject(parent), m_watchedKinds(std::move(watchedKinds))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleTime);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (m_changed)
            emit changed();
    });
    connect(&m_notifier, &QSocketNotifier::activated, this, &FolderWatch::onEvents);
}

bool FolderWatch::mayHaveChanged(const QString &folder)
{
    const QByteArray path = CodePage::toBytes(folder);
    m_changed = readEvents() || m_changed;
    if (path != m_folder || identityOf(path) != m_identity) {
        follow(path);
        return true;
    }
    return std::exchange(m_changed, false) || m_watch < 0;
}

std::optional<FolderWatch::Identity> FolderWatch::identityOf(const QByteArray &folder)
{
    struct stat status = {};
    if (::stat(folder.constData(), &status) != 0)
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

void FolderWatch::follow(const QByteArray &folder)
{
    stopWatching();
    m_folder = folder;
    m_identity = std::nullopt;
    m_changed = false;
    // The kind, the identity and the watch are all taken from one descriptor, so that they are
    // of the same folder even when another takes its path meanwhile.
    const FileDescriptor opened(::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat status = {};
    if (!opened.isOpen() || ::fstat(opened.get(), &status) != 0)
        return;
    m_identity = Identity{status.st_dev, status.st_ino};
    struct statfs system = {};
    if (::fstatfs(opened.get(), &system) != 0 || !m_watchedKinds.contains(quint32(system.f_type)))
        return;
    if (!m_inotify.isOpen()) {
        m_inotify = FileDescriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (!m_inotify.isOpen())
            return;
        m_notifier.setSocket(m_inotify.get());
        m_notifier.setEnabled(true);
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(opened.get());
    m_watch = ::inotify_add_watch(m_inotify.get(), self.constData(), WatchedEvents);
}

void FolderWatch::stopWatching()
{
    if (m_watch >= 0)
        ::inotify_rm_watch(m_inotify.get(), m_watch);
    m_watch = -1;
}

bool FolderWatch::readEvents()
{
    if (!m_inotify.isOpen())
        return false;
    bool changed = false;
    alignas(struct inotify_event) char events[4096];
    for (;;) {
        const ssize_t length = ::read(m_inotify.get(), events, sizeof events);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0) {
            // Events that could not be read may have told of anything: the folder is watched
            // again from its next look.
            if (length == 0 || errno != EAGAIN) {
                stopWatching();
                m_folder.clear();
                changed = true;
            }
            return changed;
        }
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(events + at);
            at += ssize_t(sizeof(struct inotify_event) + event->len);
            // Too many events at once: some were lost.
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                changed = true;
                continue;
            }
            // Left over from a folder watched before.
            if (event->wd != m_watch)
                continue;
            changed = true;
            if ((event->mask & WatchEnds) != 0) {
                stopWatching();
                m_folder.clear();
            }
        }
    }
}

void FolderWatch::onEvents()
{
    if (!readEvents())
        return;
    m_changed = true;
    if (!m_settle.isActive())
        m_burst.start();
    if (m_burst.elapsed() < LongestWait)
        m_settle.start();
}
