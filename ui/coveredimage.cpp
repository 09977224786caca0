#include "coveredimage.h"

#include <QAccessibleWidget>

namespace {

class CoveredImageAccessible : public QAccessibleWidget
{
public:
    explicit CoveredImageAccessible(QWidget *image) : QAccessibleWidget(image, QAccessible::Graphic)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

} // namespace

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
