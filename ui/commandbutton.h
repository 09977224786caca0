#pragma once

#include <QPushButton>

// A push button of the diary's window: never the default button, pressed by Enter and the
// keypad's Enter as by Space when it holds the focus, so that a keyboard user who presses Enter
// on "Valider" does save. Its focus shows however it came, by a click too: a frame two pixels
// wide round its edge.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CommandButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
