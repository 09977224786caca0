#include "notefolder.h"

#include "notenaming.h"
#include "testfiles.h"

#include <QDir>

NoteFolder::NoteFolder(const QString &base) : m_folder(base + QStringLiteral("/orvane-XXXXXX")) {}

QString NoteFolder::notePath(QDate day) const
{
    return NotePathFor(day, path()).notePath;
}

bool NoteFolder::write(QDate day, QByteArrayView bytes) const
{
    return TestFiles::write(notePath(day), bytes);
}

std::optional<QByteArray> NoteFolder::read(QDate day) const
{
    return TestFiles::read(notePath(day));
}

QStringList NoteFolder::names() const
{
    return QDir(path()).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
