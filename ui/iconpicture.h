#pragma once

#include <QLabel>

class QAccessibleInterface;

// A picture of its window's icon, 32 by 32, that follows the icon: the diary's icon arrives after
// the window's first paint. It says nothing that the window's title does not, and the diary's
// lies under the calendar, which covers it: screen readers are told that it is not showing, and
// flat review passes it by.
class IconPicture : public QLabel
{
    Q_OBJECT

public:
    explicit IconPicture(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QAccessibleInterface *create(const QString &className, QObject *object);
    void showIcon();

    QWidget *m_window;
};
