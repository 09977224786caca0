#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <QtEndian>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace TestFiles {

bool write(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), bytes.size()) == bytes.size();
}

std::optional<QByteArray> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

namespace {

QByteArray pathBytes(const QString &folder, const QByteArray &name)
{
    return QFile::encodeName(folder) + '/' + name;
}

} // namespace

bool writeNamed(const QString &folder, const QByteArray &name, QByteArrayView bytes)
{
    const int fd =
        ::open(pathBytes(folder, name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.data(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

std::optional<QByteArray> readNamed(const QString &folder, const QByteArray &name)
{
    const int fd = ::open(pathBytes(folder, name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    char buffer[65536];
    ssize_t count = 0;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, count);
    ::close(fd);
    if (count < 0)
        return std::nullopt;
    return bytes;
}

QList<QByteArray> nameBytes(const QString &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const mode_t entryMode = mode(path);
        QByteArray entry = QByteArray::number(entryMode, 8) + ' ';
        if (S_ISLNK(entryMode))
            entry += QFile::encodeName(QFile::symLinkTarget(path));
        else if (S_ISREG(entryMode))
            entry += read(path).value_or("<unreadable>");
        entries.insert(QDir(folder).relativeFilePath(path), entry);
    }
    return entries;
}

std::optional<QByteArray> attribute(const QString &path, const char *name)
{
    const QByteArray file = QFile::encodeName(path);
    const ssize_t size = ::lgetxattr(file.constData(), name, nullptr, 0);
    if (size < 0)
        return std::nullopt;
    QByteArray value(size, '\0');
    if (::lgetxattr(file.constData(), name, value.data(), size_t(size)) != size)
        return std::nullopt;
    return value;
}

QByteArray accessList(uid_t user)
{
    // A version, then each entry's tag, permissions and user, in the order of the tags.
    constexpr quint32 NoOne = ~0u;
    struct Entry
    {
        quint16 tag;
        quint16 permissions;
        quint32 id;
    };
    const Entry entries[] = {
        {0x01, 6, NoOne}, // the owner
        {0x02, 6, user},  // the user named
        {0x04, 4, NoOne}, // the group
        {0x10, 6, NoOne}, // the mask
        {0x20, 0, NoOne}, // the others
    };
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(2, bytes.data());
    for (const Entry &entry : entries) {
        char raw[8];
        qToLittleEndian(entry.tag, raw);
        qToLittleEndian(entry.permissions, raw + 2);
        qToLittleEndian(entry.id, raw + 4);
        bytes.append(raw, sizeof raw);
    }
    return bytes;
}

} // namespace TestFiles
