#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// A small FAT image mounted through FUSE (Debian's fusefat) for the life of the object, holding
// files made before by another system (mtools) under their names. Only root may mount it.
class FatMount
{
public:
    // Makes the image, with files, and mounts it.
    FatMount(const QString &image, const QString &mountPoint,
             const QMap<QString, QByteArray> &files = {}, bool readOnly = false);
    ~FatMount();
    FatMount(const FatMount &) = delete;
    FatMount &operator=(const FatMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString why() const { return m_why; }

    // Takes the image away, as a stick pulled out, even while a program runs from it.
    bool unmount();
    // Puts the same image back at the same place.
    bool mount();

private:
    bool run(const QString &program, const QStringList &arguments);

    QString m_image;
    QString m_mountPoint;
    QString m_why;
    bool m_readOnly = false;
    bool m_mounted = false;
};
