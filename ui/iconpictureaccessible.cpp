#include "iconpictureaccessible.h"

IconPictureAccessible::IconPictureAccessible(QWidget *picture)
    : QAccessibleWidget(picture, QAccessible::Graphic)
{}

QAccessible::State IconPictureAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = true;
    return state;
}
