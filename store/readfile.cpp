#include "readfile.h"

#include "codepage.h"
#include "messenger.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on every way out of the read.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

// Notes are far smaller than this; a larger file is refused rather than allocated for.
constexpr qint64 MaximumSize = std::numeric_limits<qint32>::max();

std::optional<QByteArray> readBytes(const QString &path)
{
    // Non-blocking, so that a FIFO in the note's place cannot hang the diary; it is then
    // refused as not being a regular file.
    const FileDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return std::nullopt;

    struct stat status = {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        status.st_size > MaximumSize)
        return std::nullopt;

    // A file that shrinks while it is read keeps its first size: the missing tail reads as
    // spaces. A read error is not a short file, and refuses the whole note instead.
    QByteArray bytes;
    try {
        bytes.fill(' ', qsizetype(status.st_size));
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::read(file.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        done += count;
    }
    return bytes;
}

} // namespace

QString ReadFileText(const QString &path, Messenger &messenger)
{
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes) {
        messenger.warn(QStringLiteral("Impossible de lire le fichier ") + path);
        return {};
    }
    return CodePage::toText(*bytes);
}
