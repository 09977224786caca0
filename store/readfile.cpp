#include "readfile.h"

#include "codepage.h"
#include "filedescriptor.h"
#include "messenger.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<QByteArray> readBytes(const QString &path)
{
    // Non-blocking, so that a FIFO in the note's place cannot hang the diary; it is then
    // refused as not being a regular file.
    const FileDescriptor file(
        ::open(CodePage::toBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return std::nullopt;

    struct stat status = {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        status.st_size > MaximumNoteSize)
        return std::nullopt;

    // A file that shrinks while it is read keeps its first size: the missing tail reads as
    // spaces. A read error is not a short file, and refuses the whole note instead.
    QByteArray bytes(qsizetype(status.st_size), ' ');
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

std::optional<QString> ReadFileText(const QString &path, Messenger &messenger)
{
    std::optional<QString> text;
    try {
        if (const std::optional<QByteArray> bytes = readBytes(path))
            text = CodePage::toText(*bytes);
    } catch (const std::bad_alloc &) {
        // Too little memory for this note: it is refused as unreadable, the diary goes on.
        text.reset();
    }
    if (!text)
        messenger.warn(QStringLiteral("Impossible de lire le fichier ") + path);
    return text;
}
