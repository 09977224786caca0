#include "permissionsguard.h"

#include <QFile>

PermissionsGuard::PermissionsGuard(const QString &path)
    : m_path(path), m_permissions(QFile::permissions(path))
{}

PermissionsGuard::~PermissionsGuard()
{
    QFile::setPermissions(m_path, m_permissions);
}
