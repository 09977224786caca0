#include "notefolder.h"

#include "notenaming.h"

#include <QDir>
#include <QFile>

NoteFolder::NoteFolder(const QString &base) : m_folder(base + QStringLiteral("/orvane-XXXXXX")) {}

QString NoteFolder::notePath(QDate day) const
{
    return NotePathFor(day, path()).notePath;
}

bool NoteFolder::write(QDate day, QByteArrayView bytes) const
{
    QFile file(notePath(day));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), bytes.size()) == bytes.size();
}

std::optional<QByteArray> NoteFolder::read(QDate day) const
{
    QFile file(notePath(day));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QStringList NoteFolder::names() const
{
    return QDir(path()).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
