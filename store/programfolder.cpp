#include "programfolder.h"

#include "codepage.h"
#include "filedescriptor.h"
#include "systemerror.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char SelfLink[] = "/proc/self/exe";

FolderLookup notFound(const QString &why)
{
    return {{},
            QStringLiteral("Le dossier du programme est introuvable (") + why +
                QStringLiteral(").")};
}

} // namespace

FolderLookup ProgramFolder()
{
    // The system never gives a path longer than PATH_MAX here; a longer one fails.
    QByteArray path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(SelfLink, path.data(), size_t(path.size()));
    if (length < 0)
        return notFound(SystemErrorText(errno));
    if (length >= path.size())
        return notFound(SystemErrorText(ENAMETOOLONG));
    path.truncate(length);

    // A program whose folder was removed, or replaced by another, must not keep its notes
    // wherever its old path now leads. The program's own file is taken through a descriptor,
    // as valgrind, which runs programs itself, also gives it (a stat of the link would find
    // valgrind's).
    struct stat self = {};
    struct stat found = {};
    const FileDescriptor selfFile(::open(SelfLink, O_PATH | O_CLOEXEC));
    if (!selfFile.isOpen() || ::fstat(selfFile.get(), &self) != 0)
        return notFound(SystemErrorText(errno));
    if (::stat(path.constData(), &found) != 0 || found.st_dev != self.st_dev ||
        found.st_ino != self.st_ino)
        return notFound(QStringLiteral("il a été déplacé ou supprimé pendant que le journal "
                                       "était ouvert"));

    const qsizetype slash = path.lastIndexOf('/');
    path.truncate(slash > 0 ? slash : 1);
    return {CodePage::toText(path), {}};
}

FolderSource FixedFolder(const QString &path)
{
    return [path] { return FolderLookup{path, {}}; };
}
