#include "readfile.h"

#include "codepage.h"
#include "filedescriptor.h"
#include "memoryheadroom.h"
#include "messenger.h"
#include "noteentry.h"
#include "readwords.h"
#include "restarting.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A note that another program keeps changing is given up after this many reads.
constexpr int ReadAttempts = 5;

QString tooLarge()
{
    return DiaryWords::tooLargeToShow(noteLimitsText());
}

// What the system tells of a file: enough to see that it did not change while it was read.
struct FileState
{
    bool looked = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long seconds = 0;
    long nanoseconds = 0;

    static FileState from(int result, const struct stat &status)
    {
        if (result != 0)
            return {};
        return {true,           status.st_dev,         status.st_ino,
                status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
    }
    static FileState of(int fd)
    {
        struct stat status = {};
        const int result = ::fstat(fd, &status);
        return from(result, status);
    }
    // Links followed, as the note is opened.
    static FileState at(const QByteArray &path)
    {
        struct stat status = {};
        const int result = ::stat(path.constData(), &status);
        return from(result, status);
    }

    friend bool operator==(const FileState &, const FileState &) = default;
};

enum class ReadOutcome { Read, Changed, Refused };

struct Attempt
{
    ReadOutcome outcome = ReadOutcome::Refused;
    QByteArray bytes;
    NoteStamp stamp;
    QString problem;
};

Attempt refused(const QString &problem)
{
    return {ReadOutcome::Refused, {}, {}, problem};
}

// The note at pathBytes, open for reading through a link there only when the link may be
// followed, and a regular file; else problem says why not, and error gives the system's reason
// when there is one. Non-blocking, so that a FIFO in the
// note's place cannot hang the diary; it is then refused as not being a regular file.
FileDescriptor openNote(const QByteArray &pathBytes, struct stat *status, QString *problem,
                        int *error)
{
    constexpr int Flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    const NoteLink link = judgeNoteLink(pathBytes);
    if (link.verdict == NoteLink::Verdict::Foreign) {
        *problem = DiaryWords::foreignLink();
        return FileDescriptor();
    }
    if (link.verdict == NoteLink::Verdict::Broken || link.verdict == NoteLink::Verdict::Unknown) {
        *error = link.error;
        *problem = DiaryWords::noteNotRead(link.error);
        return FileDescriptor();
    }
    const QByteArray &opened = link.verdict == NoteLink::Verdict::Own ? link.target : pathBytes;
    FileDescriptor file(restarting(::open, opened.constData(), Flags));
    if (!file.isOpen() || ::fstat(file.get(), status) != 0) {
        *error = errno;
        *problem = DiaryWords::noteNotRead(*error);
        return FileDescriptor();
    }
    if (!S_ISREG(status->st_mode)) {
        *problem = DiaryWords::notRegularFile();
        return FileDescriptor();
    }
    if (status->st_size < 0 || status->st_size > MaximumNoteSize) {
        *problem = tooLarge();
        return FileDescriptor();
    }
    return file;
}

// Whether the file open at file, of size bytes when it was opened, held still while done bytes
// were read from it, and is still the file at the note's name.
bool heldStill(int file, const FileState &before, qint64 done, const QByteArray &pathBytes)
{
    const FileState after = FileState::of(file);
    return done == before.size && before.looked && after == before &&
           FileState::at(pathBytes) == after;
}

// Reads the whole file once; Changed when it did not hold still while it was read.
Attempt readOnce(const QByteArray &pathBytes)
{
    struct stat status = {};
    QString problem;
    int error = 0;
    const FileDescriptor file = openNote(pathBytes, &status, &problem, &error);
    if (!file.isOpen())
        return refused(problem);
    const FileState before = FileState::of(file.get());

    // One byte more than the size, to see a file that grew.
    Attempt attempt;
    attempt.bytes = QByteArray(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < attempt.bytes.size()) {
        const ssize_t count =
            ::read(file.get(), attempt.bytes.data() + done, size_t(attempt.bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        // A read error is not a short file, and refuses the whole note.
        if (count < 0)
            return refused(DiaryWords::noteNotRead(errno));
        if (count == 0)
            break;
        done += count;
    }
    attempt.bytes.truncate(done);
    // Shrunk or grown, written meanwhile, or no longer the file at the note's name.
    const bool steady = heldStill(file.get(), before, done, pathBytes);
    attempt.outcome = steady ? ReadOutcome::Read : ReadOutcome::Changed;
    if (steady)
        attempt.stamp = NoteStamp::ofBytes(attempt.bytes);
    return attempt;
}

// The stamp of the note's bytes, read once in pieces of which no copy is kept, so that it takes
// no memory whatever the note's size; nothing when the note did not hold still.
std::optional<NoteStamp> digestOnce(const QByteArray &pathBytes)
{
    struct stat status = {};
    QString problem;
    int error = 0;
    const FileDescriptor file = openNote(pathBytes, &status, &problem, &error);
    if (!file.isOpen())
        return NoteStamp::unreadNote(error);
    const FileState before = FileState::of(file.get());
    NoteStamp::Digest digest;
    char piece[NoteStamp::Digest::PieceSize];
    qint64 done = 0;
    for (bool end = false; !end;) {
        // A whole piece each time, as the digest wants, short reads filled up.
        qsizetype filled = 0;
        while (filled < qsizetype(sizeof piece)) {
            const ssize_t count = ::read(file.get(), piece + filled, sizeof piece - size_t(filled));
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return NoteStamp::unreadNote(errno);
            if (count == 0) {
                end = true;
                break;
            }
            filled += count;
        }
        if (filled > 0)
            digest.add(QByteArrayView(piece, filled));
        done += filled;
    }
    if (!heldStill(file.get(), before, done, pathBytes))
        return std::nullopt;
    return digest.stamp();
}

std::optional<QString> readText(const QString &path, NoteRead &read)
{
    const QByteArray pathBytes = CodePage::toBytes(path);
    for (int i = 0; i < ReadAttempts; ++i) {
        Attempt attempt = readOnce(pathBytes);
        if (attempt.outcome == ReadOutcome::Refused) {
            read.problem = attempt.problem;
            return std::nullopt;
        }
        if (attempt.outcome == ReadOutcome::Changed)
            continue;
        const NoteShape shape = NoteShape::of(attempt.bytes);
        if (!shape.fits()) {
            read.problem = tooLarge();
            return std::nullopt;
        }
        NoteText text = CodePage::noteText(std::exchange(attempt.bytes, {}));
        // Qt's widgets cannot recover from an allocation that fails inside them: a note that
        // the memory left cannot show is refused here.
        if (!hasRoomFor(shape.boxMemory())) {
            read.problem = DiaryWords::noMemoryToShow();
            return std::nullopt;
        }
        read.stamp = attempt.stamp;
        read.coding = text.coding;
        return std::move(text.text);
    }
    read.problem = DiaryWords::keepsChanging();
    return std::nullopt;
}

} // namespace

NoteStamp readNoteStamp(const QString &path)
{
    NoteStamp look = NoteStamp::current(path);
    if (!look.isNote())
        return look;
    try {
        const QByteArray pathBytes = CodePage::toBytes(path);
        for (int i = 0; i < ReadAttempts; ++i) {
            if (const std::optional<NoteStamp> stamp = digestOnce(pathBytes))
                return *stamp;
        }
        return NoteStamp::unreadNote();
    } catch (const std::bad_alloc &) {
        // Too little memory even for its name: its bytes stay unknown.
        return NoteStamp::unreadNote(ENOMEM);
    }
}

std::optional<QString> ReadFileText(const QString &path, Messenger &messenger, NoteRead *read)
{
    NoteRead found;
    std::optional<QString> text;
    try {
        text = readText(path, found);
    } catch (const std::bad_alloc &) {
        // Too little memory for this note: it is refused as unreadable, the diary goes on.
        text.reset();
        found.problem = DiaryWords::noMemoryToShow();
    }
    if (!text)
        messenger.warn(DiaryWords::readWarning(path));
    if (read != nullptr) {
        read->problem = found.problem;
        if (text) {
            read->stamp = found.stamp;
            read->coding = found.coding;
        }
    }
    return text;
}
