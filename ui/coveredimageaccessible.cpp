#include "coveredimageaccessible.h"

CoveredImageAccessible::CoveredImageAccessible(QWidget *image)
    : QAccessibleWidget(image, QAccessible::Graphic)
{}

QAccessible::State CoveredImageAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = true;
    return state;
}
