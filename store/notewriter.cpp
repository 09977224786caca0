#include "notewriter.h"

#include "codepage.h"
#include "folderentry.h"
#include "notelimits.h"
#include "notenaming.h"
#include "systemerror.h"
#include "temporarynote.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t NewNoteMode = 0600; // a diary is private

SaveResult refused(const QString &reason)
{
    return {false, reason};
}

// A step before the note took its new content failed: the note, or its absence, is as it was.
SaveResult unchanged(const QString &step, int error)
{
    return {false, step + QStringLiteral(" : ") + SystemErrorText(error) +
                       QStringLiteral(". Rien n'a été modifié.")};
}

// The note holds its new content, but the system did not confirm that it is on the disk.
SaveResult notConfirmed(int error, const NoteStamp &written)
{
    return {false,
            QStringLiteral("La note est écrite, mais le disque n'a pas confirmé son "
                           "enregistrement : ") +
                SystemErrorText(error) +
                QStringLiteral(". Elle pourrait ne pas survivre à une coupure de courant."),
            written};
}

SaveResult madeElsewhere()
{
    return refused(QStringLiteral("Une note de ce jour vient d'être créée par un autre programme ; "
                                  "elle est laissée telle quelle."));
}

// A note reached through a symbolic link is written where it lies, and the link stays. Empty when
// the name leads to something other than a regular file.
QByteArray resolveLink(const QByteArray &path)
{
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    char *resolved = ::realpath(path.constData(), nullptr);
    QByteArray target = resolved != nullptr ? QByteArray(resolved) : QByteArray();
    std::free(resolved);
    return target;
}

SaveResult save(const QByteArray &path, const QString &text)
{
    const FolderEntry entry = OpenFolderEntry(path);
    if (entry.error != 0)
        return unchanged(QStringLiteral("Le dossier de la note ne peut pas être ouvert"),
                         entry.error);
    const int folder = entry.folder.get();

    // One look at the name decides the route, the mode and the owner.
    struct stat note = {};
    const bool existing =
        ::fstatat(folder, entry.name.constData(), &note, AT_SYMLINK_NOFOLLOW) == 0;
    if (!existing && errno != ENOENT)
        return unchanged(QStringLiteral("La note ne peut pas être examinée"), errno);
    if (existing && !S_ISREG(note.st_mode))
        return refused(QStringLiteral("Ce nom est pris par autre chose qu'un fichier ordinaire."));
    if (existing && (note.st_mode & S_IWUSR) == 0)
        return refused(
            QStringLiteral("La note est en lecture seule ; elle est laissée telle quelle."));
    // A note that another program erased since the look is simply made again.
    if (existing && ::faccessat(folder, entry.name.constData(), W_OK, AT_EACCESS) != 0 &&
        errno != ENOENT)
        return refused(QStringLiteral("Vous n'avez pas le droit de modifier cette note ; elle est "
                                      "laissée telle quelle."));

    QByteArray bytes = CodePage::toBytes(text);
    if (!existing)
        bytes.append("\r\n");
    if (!NoteShape::of(bytes).fits())
        return refused(QStringLiteral("La note deviendrait trop grande pour que le journal puisse "
                                      "la relire : une note peut faire ") +
                       NoteLimitsText() + QStringLiteral(". Rien n'a été modifié."));

    TemporaryNote temporary(folder);
    if (const int error = temporary.create())
        return unchanged(QStringLiteral("Le fichier de la nouvelle note ne peut pas être créé"),
                         error);
    if (existing) {
        if (const int error = temporary.takeOwner(note.st_uid, note.st_gid))
            return unchanged(QStringLiteral("Le groupe de la note ne peut pas être gardé"), error);
    }
    if (const int error = temporary.setMode(existing ? note.st_mode & 07777 : NewNoteMode))
        return unchanged(QStringLiteral("Les droits d'accès de la note ne peuvent pas être gardés"),
                         error);
    if (const int error = temporary.write(bytes))
        return unchanged(QStringLiteral("La note ne peut pas être écrite en entier"), error);
    if (const int error = temporary.sync())
        return unchanged(QStringLiteral("Le disque n'a pas confirmé l'écriture de la note"), error);

    // The file about to take the note's name, as the window will remember it.
    const NoteStamp written = NoteStamp::of(temporary.descriptor());
    bool placed = false;
    const int error = existing ? temporary.placeOver(entry.name, &placed)
                               : temporary.placeAsNew(entry.name, &placed);
    if (error != 0 && placed)
        return notConfirmed(error, written);
    if (error == EEXIST && !existing)
        return madeElsewhere();
    if (error != 0)
        return unchanged(QStringLiteral("La note ne peut pas prendre son nouveau contenu"), error);
    // The rename lives in the folder: without this, a power cut could bring the old note back.
    if (::fsync(folder) != 0)
        return notConfirmed(errno, written);
    return {true, {}, written};
}

} // namespace

SaveResult SaveNote(const QString &notePath, const QString &text)
{
    try {
        const QByteArray path = resolveLink(CodePage::toBytes(notePath));
        if (path.isEmpty())
            return refused(
                QStringLiteral("Ce nom est pris par autre chose qu'un fichier ordinaire."));
        return save(path, text);
    } catch (const std::bad_alloc &) {
        return unchanged(QStringLiteral("La note ne peut pas être préparée"), ENOMEM);
    }
}

EraseResult EraseNote(const QString &notePath)
{
    if (!NoteExists(notePath))
        return {EraseResult::Status::NoNote, {}};
    const FolderEntry entry = OpenFolderEntry(CodePage::toBytes(notePath));
    const auto failed = [](const QString &what, int error) {
        return EraseResult{EraseResult::Status::Failed,
                           what + QStringLiteral(" : ") + SystemErrorText(error) + u'.'};
    };
    if (entry.error != 0)
        return failed(QStringLiteral("Le dossier de la note ne peut pas être ouvert"), entry.error);
    if (::unlinkat(entry.folder.get(), entry.name.constData(), 0) != 0) {
        // Another program erased it first: there is no note any more, as the user asked.
        if (errno == ENOENT)
            return {EraseResult::Status::NoNote, {}};
        return failed(QStringLiteral("La note ne peut pas être effacée"), errno);
    }
    // Without this, a power cut could bring the erased note back.
    if (::fsync(entry.folder.get()) != 0)
        return failed(QStringLiteral("La note est effacée, mais le disque n'a pas confirmé "
                                     "l'effacement ; elle pourrait revenir après une coupure de "
                                     "courant"),
                      errno);
    return {EraseResult::Status::Erased, {}};
}
