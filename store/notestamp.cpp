#include "notestamp.h"

#include "codepage.h"
#include "systemerror.h"

#include <cerrno>

NoteStamp NoteStamp::noNote()
{
    NoteStamp stamp;
    stamp.m_kind = Kind::NoNote;
    return stamp;
}

NoteStamp NoteStamp::current(const QString &notePath)
{
    struct stat status = {};
    const int result = ::stat(CodePage::toBytes(notePath).constData(), &status);
    return fromStatus(result, status);
}

NoteStamp NoteStamp::at(int folder, const QByteArray &name)
{
    struct stat status = {};
    const int result = ::fstatat(folder, name.constData(), &status, 0);
    return fromStatus(result, status);
}

NoteStamp NoteStamp::of(int fd)
{
    struct stat status = {};
    const int result = ::fstat(fd, &status);
    return fromStatus(result, status);
}

NoteStamp NoteStamp::fromStatus(int result, const struct stat &status)
{
    NoteStamp stamp;
    if (result != 0) {
        // A missing folder on the way is no note either; any other failure says nothing of
        // what lies there.
        stamp.m_kind = errno == ENOENT || errno == ENOTDIR ? Kind::NoNote : Kind::LookFailed;
        stamp.m_error = stamp.m_kind == Kind::LookFailed ? errno : 0;
        return stamp;
    }
    stamp.m_kind = S_ISREG(status.st_mode) ? Kind::File : Kind::Other;
    stamp.m_device = status.st_dev;
    stamp.m_inode = status.st_ino;
    stamp.m_size = status.st_size;
    stamp.m_seconds = status.st_mtim.tv_sec;
    stamp.m_nanoseconds = status.st_mtim.tv_nsec;
    return stamp;
}

QString NoteStamp::problem() const
{
    if (m_kind != Kind::LookFailed)
        return {};
    return QStringLiteral("Le journal ne peut pas voir s'il y a une note à ce nom : ") +
           systemErrorText(m_error) + u'.';
}
