#include "readfile.h"

#include "codepage.h"
#include "filedescriptor.h"
#include "memoryheadroom.h"
#include "messenger.h"
#include "noteentry.h"
#include "systemerror.h"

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

const QString ReadAgain = QStringLiteral(" Choisissez de nouveau le jour pour la relire.");

QString systemProblem(int error)
{
    return QStringLiteral("La note ne peut pas être lue : ") + systemErrorText(error) + u'.' +
           ReadAgain;
}

QString tooLarge()
{
    return QStringLiteral("Elle est trop grande pour être affichée : une note peut faire ") +
           noteLimitsText() +
           QStringLiteral(". Ouvrez-la avec un autre programme pour la raccourcir ou la partager "
                          "en plusieurs notes.");
}

QString noMemory()
{
    return QStringLiteral("La mémoire manque pour l'afficher. Fermez d'autres programmes, puis "
                          "choisissez de nouveau le jour.");
}

enum class Outcome { Read, Changed, Refused };

struct Attempt
{
    Outcome outcome = Outcome::Refused;
    QByteArray bytes;
    NoteStamp stamp;
    QString problem;
};

Attempt refused(const QString &problem)
{
    return {Outcome::Refused, {}, {}, problem};
}

// Reads the whole file once; Changed when it did not hold still while it was read.
Attempt readOnce(const QString &path, const QByteArray &pathBytes)
{
    // Through a link at the note's name only when the link may be followed. Non-blocking, so
    // that a FIFO in the note's place cannot hang the diary; it is then refused as not being a
    // regular file.
    constexpr int Flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    const NoteLink link = judgeNoteLink(pathBytes);
    if (link.kind == NoteLink::Kind::Foreign)
        return refused(foreignLinkReason());
    if (link.kind == NoteLink::Kind::Broken || link.kind == NoteLink::Kind::Unknown)
        return refused(systemProblem(link.error));
    const QByteArray &opened = link.kind == NoteLink::Kind::Own ? link.target : pathBytes;
    const FileDescriptor file(::open(opened.constData(), Flags));
    if (file.get() < 0)
        return refused(systemProblem(errno));

    struct stat status = {};
    if (::fstat(file.get(), &status) != 0)
        return refused(systemProblem(errno));
    if (!S_ISREG(status.st_mode))
        return refused(QStringLiteral("Ce nom est pris par autre chose qu'un fichier ordinaire."));
    if (status.st_size < 0 || status.st_size > MaximumNoteSize)
        return refused(tooLarge());
    const NoteStamp before = NoteStamp::of(file.get());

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
            return refused(systemProblem(errno));
        if (count == 0)
            break;
        done += count;
    }
    attempt.bytes.truncate(done);
    attempt.stamp = NoteStamp::of(file.get());
    // Shrunk or grown, written meanwhile, or no longer the file at the note's name.
    const bool steady = done == status.st_size && attempt.stamp == before &&
                        NoteStamp::current(path) == attempt.stamp;
    attempt.outcome = steady ? Outcome::Read : Outcome::Changed;
    return attempt;
}

std::optional<QString> readText(const QString &path, NoteRead &read)
{
    const QByteArray pathBytes = CodePage::toBytes(path);
    for (int i = 0; i < ReadAttempts; ++i) {
        Attempt attempt = readOnce(path, pathBytes);
        if (attempt.outcome == Outcome::Refused) {
            read.problem = attempt.problem;
            return std::nullopt;
        }
        if (attempt.outcome == Outcome::Changed)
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
            read.problem = noMemory();
            return std::nullopt;
        }
        read.stamp = attempt.stamp;
        read.coding = text.coding;
        return std::move(text.text);
    }
    read.problem = QStringLiteral("Un autre programme ne cesse de la modifier.") + ReadAgain;
    return std::nullopt;
}

} // namespace

QString readWarning(const QString &path)
{
    return QStringLiteral("Impossible de lire le fichier ") + path;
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
        found.problem = noMemory();
    }
    if (!text)
        messenger.warn(readWarning(path));
    if (read != nullptr) {
        read->problem = found.problem;
        if (text) {
            read->stamp = found.stamp;
            read->coding = found.coding;
        }
    }
    return text;
}
