#pragma once

#include <QByteArray>
#include <QDate>
#include <QTemporaryDir>

#include <optional>

// A temporary note folder for one test case, with the notes' bytes as the store names them.
class NoteFolder
{
public:
    NoteFolder() = default;
    // A folder inside base instead of the system's temporary folder.
    explicit NoteFolder(const QString &base);

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }

    QString notePath(QDate day) const;
    bool write(QDate day, QByteArrayView bytes) const;
    // The note's bytes, or nothing when the day has no file.
    std::optional<QByteArray> read(QDate day) const;
    // Every name in the folder, so that a test sees that nothing else was left there.
    QStringList names() const;

private:
    QTemporaryDir m_folder;
};
