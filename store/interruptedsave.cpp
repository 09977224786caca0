#include "interruptedsave.h"

#include "codepage.h"
#include "filecontent.h"
#include "noteentry.h"
#include "notelimits.h"
#include "readwords.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool keptAsIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '.' || c == '-' || c == '_';
}

InterruptedSave unreadable(const QByteArray &name, int error)
{
    const QString why =
        error == EFBIG ? DiaryWords::savedFileTooLarge() : DiaryWords::savedFileNotRead(error);
    return {InterruptedSave::Found::Unreadable, CodePage::toText(name), {}, why};
}

// A look that failed says nothing of what lies under name.
InterruptedSave unseen(const QByteArray &name, int error)
{
    return {InterruptedSave::Found::Unseen,
            CodePage::toText(name),
            {},
            DiaryWords::savedFileUnseen(error)};
}

InterruptedSave find(const QByteArray &path)
{
    const NoteLink link = judgeNoteLink(path);
    if (link.verdict != NoteLink::Verdict::None && link.verdict != NoteLink::Verdict::Own)
        return {};
    const QByteArray notePath = link.verdict == NoteLink::Verdict::Own ? link.target : path;
    // Mostly there is no such file: one look tells, before the folder is opened.
    const qsizetype slash = notePath.lastIndexOf('/');
    struct stat status = {};
    if (::lstat(
            (notePath.left(slash + 1) + interruptedSaveName(notePath.mid(slash + 1))).constData(),
            &status) != 0 &&
        errno == ENOENT)
        return {};
    const NoteEntry entry = openNoteEntry(notePath);
    if (entry.error != 0)
        return {};
    const int folder = entry.folder.get();
    const QByteArray kept = interruptedSaveName(entry.name);
    if (::fstatat(folder, kept.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? InterruptedSave{} : unseen(kept, errno);
    // Another user's file under that name is no save of this diary's.
    struct stat note = {};
    const bool noteThere = ::fstatat(folder, entry.name.constData(), &note, 0) == 0;
    if (!S_ISREG(status.st_mode) ||
        (status.st_uid != ::geteuid() && !(noteThere && status.st_uid == note.st_uid)))
        return {};

    QByteArray text;
    if (const int error = readWholeFile(folder, kept, MaximumNoteSize, &text))
        return unreadable(kept, error);
    QByteArray held;
    if (noteThere && readWholeFile(folder, entry.name, MaximumNoteSize, &held) == 0 && held == text)
        return {};
    if (!NoteShape::of(text).fits())
        return unreadable(kept, EFBIG);
    return {InterruptedSave::Found::Waiting, CodePage::toText(kept), CodePage::toText(text), {}};
}

} // namespace

QByteArray interruptedSaveName(QByteArrayView noteName)
{
    QByteArray name(".orvane-save-of-");
    for (const char c : noteName) {
        if (keptAsIs(c))
            name += c;
        else
            name += '%' + QByteArray::number(uchar(c), 16).toUpper().rightJustified(2, '0');
    }
    return name;
}

InterruptedSave findInterruptedSave(const QString &notePath)
{
    const QByteArray path = CodePage::toBytes(notePath);
    try {
        return find(path);
    } catch (const std::bad_alloc &) {
        return unseen(interruptedSaveName(path.mid(path.lastIndexOf('/') + 1)), ENOMEM);
    }
}
