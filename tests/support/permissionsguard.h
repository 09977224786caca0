#pragma once

#include <QFileDevice>
#include <QString>

// Gives a file or folder back its permission bits when it goes out of scope, so that a test that
// locked it (and may stop at any failed check) leaves a folder that QTemporaryDir can remove.
class PermissionsGuard
{
public:
    explicit PermissionsGuard(const QString &path);
    ~PermissionsGuard();
    PermissionsGuard(const PermissionsGuard &) = delete;
    PermissionsGuard &operator=(const PermissionsGuard &) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
};
