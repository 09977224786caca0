#include "noteentry.h"

#include "restarting.h"
#include <QString>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>
#include <utility>

namespace {

// The folder part of path, and its last name.
std::pair<QByteArray, QByteArray> split(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return {slash < 0 ? QByteArray(".") : path.left(qMax<qsizetype>(slash, 1)),
            path.mid(slash + 1)};
}

} // namespace

NoteEntry openNoteEntry(const QByteArray &path)
{
    NoteEntry entry;
    QByteArray folder;
    std::tie(folder, entry.name) = split(path);
    entry.folder =
        FileDescriptor(restarting(::open, folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!entry.folder.isOpen())
        entry.error = errno;
    return entry;
}

NoteLink judgeNoteLink(const QByteArray &path)
{
    // Mostly nothing lies at a day's name: the cheapest look tells, before a link is held open.
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0 && errno == ENOENT)
        return {};
    // The link itself, held open, so that what is judged is what is read. Neither it nor the
    // folder's owner needs the right to read the folder.
    const FileDescriptor link(::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!link.isOpen())
        return errno == ENOENT ? NoteLink{} : NoteLink{NoteLink::Verdict::Unknown, {}, errno};
    if (::fstat(link.get(), &status) != 0)
        return {NoteLink::Verdict::Unknown, {}, errno};
    if (!S_ISLNK(status.st_mode))
        return {};
    const QByteArray folderPath = split(path).first;
    struct stat folder = {};
    if (::stat(folderPath.constData(), &folder) != 0)
        return {NoteLink::Verdict::Unknown, {}, errno};
    if (status.st_uid != ::geteuid() && status.st_uid != folder.st_uid)
        return {NoteLink::Verdict::Foreign, {}, 0};

    QByteArray text(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(link.get(), "", text.data(), size_t(text.size()));
    if (length < 0)
        return {NoteLink::Verdict::Unknown, {}, errno};
    if (length >= text.size())
        return {NoteLink::Verdict::Broken, {}, ENAMETOOLONG};
    text.truncate(length);
    if (!text.startsWith('/'))
        text = folderPath + '/' + text;
    char *resolved = ::realpath(text.constData(), nullptr);
    if (resolved == nullptr)
        return {NoteLink::Verdict::Broken, {}, errno};
    NoteLink own{NoteLink::Verdict::Own, QByteArray(resolved), 0};
    std::free(resolved);
    return own;
}
