#pragma once

#include <QLabel>

// A picture of its window's icon, 32 by 32, that follows the icon: the diary's icon arrives after
// the window's first paint.
class IconPicture : public QLabel
{
    Q_OBJECT

public:
    explicit IconPicture(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showIcon();

    QWidget *m_window;
};
