#include "coveredimage.h"

#include "coveredimageaccessible.h"

CoveredImage::CoveredImage(QWidget *parent) : QLabel(parent)
{
    QAccessible::installFactory(&CoveredImage::create);
}

QAccessibleInterface *CoveredImage::create(const QString &className, QObject *object)
{
    if (className != QLatin1String(staticMetaObject.className()))
        return nullptr;
    return new CoveredImageAccessible(static_cast<QWidget *>(object));
}
