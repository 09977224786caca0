#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// What lay at a note's name when the diary last looked: the file (its device, inode, size and
// modification time to the nanosecond), no note at all, or a look that failed. Two stamps are
// equal when they describe the same file with the same content as far as the system tells, so
// that a note another program changed, made or erased since it was shown is seen as such.
class NoteStamp
{
public:
    enum class Kind { NotLooked, NoNote, File, Other, LookFailed };

    NoteStamp() = default;

    // What a look finds where there is no note.
    static NoteStamp noNote();

    // One look at notePath, links followed, as the reader opens it.
    static NoteStamp current(const QString &notePath);
    // One look at name in the folder open at folder, links followed.
    static NoteStamp at(int folder, const QByteArray &name);
    // The file behind an open descriptor; a failed look when the system cannot tell.
    static NoteStamp of(int fd);

    Kind kind() const { return m_kind; }
    // A regular file lies at the name.
    bool isNote() const { return m_kind == Kind::File; }
    bool lookFailed() const { return m_kind == Kind::LookFailed; }
    // Why the look failed, in French ("permission refusée"); empty when it did not.
    QString problem() const;

    friend bool operator==(const NoteStamp &, const NoteStamp &) = default;

private:
    static NoteStamp fromStatus(int result, const struct stat &status);

    Kind m_kind = Kind::NotLooked;
    int m_error = 0;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    long long m_seconds = 0;
    long m_nanoseconds = 0;
};
