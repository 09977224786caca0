#include "noteentry.h"

#include <QString>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

NoteEntry OpenNoteEntry(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    NoteEntry entry;
    entry.folderPath = slash < 0 ? QByteArray(".") : path.left(qMax<qsizetype>(slash, 1));
    entry.name = path.mid(slash + 1);
    entry.folder =
        FileDescriptor(::open(entry.folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!entry.folder.isOpen())
        entry.error = errno;
    return entry;
}

NoteLink JudgeNoteLink(const NoteEntry &entry)
{
    using Kind = NoteLink::Kind;
    // The link itself, held open, so that what is judged is what is read.
    const FileDescriptor link(
        ::openat(entry.folder.get(), entry.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!link.isOpen())
        return errno == ENOENT ? NoteLink{} : NoteLink{Kind::Unknown, {}, errno};
    struct stat status = {};
    struct stat folder = {};
    if (::fstat(link.get(), &status) != 0 || ::fstat(entry.folder.get(), &folder) != 0)
        return {Kind::Unknown, {}, errno};
    if (!S_ISLNK(status.st_mode))
        return {};
    if (status.st_uid != ::geteuid() && status.st_uid != folder.st_uid)
        return {Kind::Foreign, {}, 0};

    QByteArray text(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(link.get(), "", text.data(), size_t(text.size()));
    if (length < 0)
        return {Kind::Unknown, {}, errno};
    if (length >= text.size())
        return {Kind::Broken, {}, ENAMETOOLONG};
    text.truncate(length);
    if (!text.startsWith('/'))
        text = entry.folderPath + '/' + text;
    char *resolved = ::realpath(text.constData(), nullptr);
    if (resolved == nullptr)
        return {Kind::Broken, {}, errno};
    NoteLink own{Kind::Own, QByteArray(resolved), 0};
    std::free(resolved);
    return own;
}

QString ForeignLinkReason()
{
    return QStringLiteral(
        "Le nom de la note est un lien symbolique posé par un autre utilisateur ; "
        "le journal ne le suit pas, et rien n'a été touché.");
}
