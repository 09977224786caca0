#pragma once

#include <QAccessibleWidget>

// What screen readers find of an IconPicture: an image that is not showing.
class IconPictureAccessible : public QAccessibleWidget
{
public:
    explicit IconPictureAccessible(QWidget *picture);

    QAccessible::State state() const override;
};
