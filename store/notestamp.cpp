#include "notestamp.h"

#include "codepage.h"
#include "readwords.h"

#include <QHash>

#include <cerrno>
#include <sys/stat.h>

NoteStamp NoteStamp::noNote()
{
    NoteStamp stamp;
    stamp.m_seen = Seen::NoNote;
    return stamp;
}

void NoteStamp::Digest::add(QByteArrayView piece)
{
    m_first = qHash(piece, m_first);
    m_second = qHash(piece, m_second);
    m_size += piece.size();
}

NoteStamp NoteStamp::Digest::stamp() const
{
    NoteStamp stamp;
    stamp.m_seen = Seen::File;
    for (const qint64 part : {qint64(m_first), qint64(m_second), m_size})
        stamp.m_digest += QByteArray::number(part, 16) + ' ';
    return stamp;
}

NoteStamp NoteStamp::ofBytes(QByteArrayView bytes)
{
    Digest digest;
    for (qsizetype done = 0; done < bytes.size(); done += Digest::PieceSize)
        digest.add(bytes.sliced(done, qMin(Digest::PieceSize, bytes.size() - done)));
    return digest.stamp();
}

NoteStamp NoteStamp::unreadNote(int error)
{
    NoteStamp stamp;
    stamp.m_seen = Seen::File;
    stamp.m_error = error;
    return stamp;
}

NoteStamp NoteStamp::current(const QString &notePath)
{
    return current(CodePage::toBytes(notePath));
}

NoteStamp NoteStamp::current(const QByteArray &notePath, bool *linked)
{
    struct stat status = {};
    NoteStamp stamp;
    // Where no link lies at the name, lstat answers what stat does, in as many calls.
    int result = linked != nullptr ? ::lstat(notePath.constData(), &status)
                                   : ::stat(notePath.constData(), &status);
    if (result == 0 && linked != nullptr && S_ISLNK(status.st_mode)) {
        *linked = true;
        result = ::stat(notePath.constData(), &status);
    }
    if (result == 0) {
        stamp.m_seen = S_ISREG(status.st_mode) ? Seen::File : Seen::Other;
        return stamp;
    }
    // A missing folder on the way is no note either; any other failure says nothing of what lies
    // there.
    stamp.m_seen = errno == ENOENT || errno == ENOTDIR ? Seen::NoNote : Seen::LookFailed;
    stamp.m_error = stamp.m_seen == Seen::LookFailed ? errno : 0;
    return stamp;
}

bool operator==(const NoteStamp &a, const NoteStamp &b)
{
    if (a.m_seen != b.m_seen || a.m_error != b.m_error)
        return false;
    return !a.isNote() || (a.bytesKnown() && a.m_digest == b.m_digest);
}

QString NoteStamp::problem() const
{
    if (m_seen != Seen::LookFailed)
        return {};
    return DiaryWords::lookFailed(m_error);
}
