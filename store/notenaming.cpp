#include "notenaming.h"

#include "codepage.h"
#include "frenchdate.h"
#include "notestamp.h"
#include "windows1252.h"

// Such a name is never valid UTF-8, and the names' code page carries its accented bytes as they
// are.
std::optional<QString> windows1252Path(const QString &dateText, const QString &noteDirectory)
{
    const QString name = dateText + QStringLiteral(".jnl");
    const std::optional<QByteArray> bytes = Windows1252::toBytes(name);
    if (!bytes || *bytes == name.toUtf8())
        return std::nullopt;
    return noteDirectory + u'/' + CodePage::toText(*bytes);
}

NoteLocation NotePathFor(QDate day, const QString &noteDirectory)
{
    QString dateText = DiaryWords::frenchLongDate(day);
    QString notePath = noteDirectory + u'/' + dateText + QStringLiteral(".jnl");
    return {std::move(dateText), std::move(notePath), {}};
}

NoteLocation findNote(QDate day, const QString &noteDirectory)
{
    NoteLocation location = NotePathFor(day, noteDirectory);
    std::optional<QString> windowsPath = windows1252Path(location.dateText, noteDirectory);
    return findNote(std::move(location), windowsPath);
}

NoteLocation findNote(NoteLocation location, const std::optional<QString> &windowsPath)
{
    if (!windowsPath)
        return location;
    const NoteStamp first = NoteStamp::current(location.notePath);
    // Something else at the first name, or a look that failed, keeps the day on that name.
    if (!first.isNote() && first.seen() != NoteStamp::Seen::NoNote)
        return location;
    const NoteStamp second = NoteStamp::current(*windowsPath);
    if (first.isNote()) {
        if (second.isNote())
            location.otherNotePath = *windowsPath;
    } else if (second.isNote() || second.lookFailed()) {
        // A look that failed may hide a note there, which no save may double.
        location.notePath = *windowsPath;
    }
    return location;
}

bool NoteExists(const QString &notePath, NoteStamp *found)
{
    const NoteStamp stamp = NoteStamp::current(notePath);
    if (found != nullptr)
        *found = stamp;
    return stamp.isNote();
}
