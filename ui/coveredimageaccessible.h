#pragma once

#include <QAccessibleWidget>

// What screen readers find of a CoveredImage: an image that is not showing.
class CoveredImageAccessible : public QAccessibleWidget
{
public:
    explicit CoveredImageAccessible(QWidget *image);

    QAccessible::State state() const override;
};
