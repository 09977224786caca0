#include "notewriter.h"

#include "codepage.h"
#include "notenaming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Something other than a regular file (a folder, a FIFO, a dangling link...) bears the name.
bool nameTakenByOther(const QString &notePath)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(notePath).constData(), &status) == 0;
}

// Makes the rename that replaced the note durable, so a power cut cannot bring back the old one.
void syncDirectory(const QString &directory)
{
    const int fd =
        ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A full disk or a size limit can stop a write part-way. Qt takes such a short write for a
// success, and would silently drop the rest of a buffered write: write unbuffered and go on until
// everything is written or the system refuses, which sets the reason.
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + done, bytes.size() - done);
        if (count <= 0)
            return false;
        done += count;
    }
    return true;
}

// A save killed part-way leaves its temporary file beside the note: the note's name, a dot and
// six letters or digits. The next successful save of that note removes such leftovers.
void removeLeftovers(const QString &notePath)
{
    const QFileInfo note(notePath);
    const QString prefix = note.fileName() + u'.';
    const auto isLeftover = [&prefix](const QString &name) {
        return name.size() == prefix.size() + 6 && name.startsWith(prefix) &&
               std::all_of(name.cbegin() + prefix.size(), name.cend(), [](QChar c) {
                   return c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
               });
    };
    QDir folder = note.dir();
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (isLeftover(name))
            folder.remove(name);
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    // A diary is private: a new note is for its owner alone. An existing one keeps its mode.
    if (!overwrite && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return {false, file.errorString()};
    if (!writeAll(file, bytes))
        return {false, file.errorString()};
    if (!file.commit())
        return {false, file.errorString()};
    removeLeftovers(notePath);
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
