#pragma once

#include <QByteArray>
#include <QString>

// What lay at a note's name when the diary last looked: a note and a digest of its bytes, no
// note at all, something else, or a look that failed. Two stamps are equal when neither found a
// note, or both found notes of the same bytes: a note whose time alone changed is the same note,
// and one whose bytes changed is another whatever its time says (some file systems never update
// it, and any program may put it back).
class NoteStamp
{
public:
    enum class Seen { NotLooked, NoNote, File, Other, LookFailed };

    NoteStamp() = default;

    // What a look finds where there is no note.
    static NoteStamp noNote();
    // Digests a note's bytes given piece after piece: each whole piece of PieceSize bytes, then
    // what is left. Two chains of Qt's hash, of different seeds: a few milliseconds for the
    // largest note, and no two texts that share a digest by chance.
    class Digest
    {
    public:
        static constexpr qsizetype PieceSize = qsizetype(64) * 1024;
        void add(QByteArrayView piece);
        NoteStamp stamp() const;

    private:
        size_t m_first = 0x243f6a88;
        size_t m_second = 0x85a308d3;
        qint64 m_size = 0;
    };

    // A note holding bytes.
    static NoteStamp ofBytes(QByteArrayView bytes);
    // A note whose bytes could not be read, for error (0 when no call failed): equal to no other
    // stamp.
    static NoteStamp unreadNote(int error = 0);

    // One look at what lies at notePath, links followed, reading nothing: a note found so has
    // no bytes known, and is equal to no other stamp (see readNoteStamp).
    static NoteStamp current(const QString &notePath);
    // The same look, at a path already in the names' code page; where linked is given, it is set
    // when a symbolic link lay at the name, whose target the look followed.
    static NoteStamp current(const QByteArray &notePath, bool *linked = nullptr);

    Seen seen() const { return m_seen; }
    // A regular file lies at the name.
    bool isNote() const { return m_seen == Seen::File; }
    bool lookFailed() const { return m_seen == Seen::LookFailed; }
    // A note whose bytes are known.
    bool bytesKnown() const { return isNote() && !m_digest.isEmpty(); }
    // Why the look failed, in French (see DiaryWords::lookFailed); empty when it did not.
    QString problem() const;
    // The errno of the failed look or read, else 0.
    int error() const { return m_error; }

    friend bool operator==(const NoteStamp &a, const NoteStamp &b);

private:
    Seen m_seen = Seen::NotLooked;
    int m_error = 0;
    // For a note: the digest of its bytes (Digest), empty when they were not read.
    QByteArray m_digest;
};
