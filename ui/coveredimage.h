#pragma once

#include <QLabel>

class QAccessibleInterface;

// An image that another control covers: no one sees it, so screen readers are told that it is
// not showing, and flat review passes it by.
class CoveredImage : public QLabel
{
    Q_OBJECT

public:
    explicit CoveredImage(QWidget *parent = nullptr);

private:
    static QAccessibleInterface *create(const QString &className, QObject *object);
};
