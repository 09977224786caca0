#include "notewriter.h"

#include "codepage.h"
#include "notenaming.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Something other than a regular file (a folder, a FIFO, a dangling link...) bears the name.
bool nameTakenByOther(const QString &notePath)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(notePath).constData(), &status) == 0;
}

// Makes the rename that replaced the note durable, so a power cut cannot bring back the old one.
void syncDirectory(const QString &directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SaveResult SaveNote(const QString &notePath, const QString &text)
{
    const bool overwrite = NoteExists(notePath);
    if (!overwrite && nameTakenByOther(notePath))
        return {false, QStringLiteral("Ce nom est pris par autre chose qu'un fichier ordinaire.")};

    QByteArray bytes = CodePage::toBytes(text);
    if (!overwrite)
        bytes.append("\r\n");

    // QSaveFile writes a temporary file beside the note, flushes it to disk and renames it over
    // the note only when everything was written; on failure it removes the temporary file.
    QSaveFile file(notePath);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    // A diary is private: a new note is for its owner alone. An existing one keeps its mode.
    if (!overwrite && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return {false, file.errorString()};
    if (file.write(bytes) != bytes.size())
        return {false, file.errorString()};
    if (!file.commit())
        return {false, file.errorString()};
    syncDirectory(QFileInfo(notePath).canonicalPath());
    return {true, {}};
}

EraseResult EraseNote(const QString &notePath)
{
    if (!NoteExists(notePath))
        return {EraseResult::Status::NoNote, {}};
    QFile file(notePath);
    if (!file.remove())
        return {EraseResult::Status::Failed, file.errorString()};
    return {EraseResult::Status::Erased, {}};
}
