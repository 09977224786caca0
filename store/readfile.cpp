#include "readfile.h"

#include "codepage.h"
#include "filedescriptor.h"
#include "messenger.h"
#include "noteentry.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens the note for reading, through a link at its name only when the link may be followed.
// Non-blocking, so that a FIFO in the note's place cannot hang the diary; it is then refused as
// not being a regular file.
FileDescriptor openNote(const QByteArray &path)
{
    constexpr int Flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    const NoteLink link = JudgeNoteLink(path);
    switch (link.kind) {
    case NoteLink::Kind::None:
        return FileDescriptor(::open(path.constData(), Flags));
    case NoteLink::Kind::Own:
        return FileDescriptor(::open(link.target.constData(), Flags));
    case NoteLink::Kind::Foreign:
    case NoteLink::Kind::Broken:
    case NoteLink::Kind::Unknown:
        break;
    }
    return FileDescriptor();
}

std::optional<QByteArray> readBytes(const QString &path)
{
    const FileDescriptor file = openNote(CodePage::toBytes(path));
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
