#include "commandbutton.h"

#include "contrast.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The same key event as Space: the button goes down on the press and clicks on the release.
QKeyEvent asSpace(const QKeyEvent *event)
{
    return {event->type(),       Qt::Key_Space,         event->modifiers(),
            QStringLiteral(" "), event->isAutoRepeat(), ushort(event->count())};
}

// The focus frame, whole pixels, takes the 3 : 1 asked of the parts of a control, against the
// button's face within and the window around, with a margin for the face's shading.
constexpr double FrameContrast = 3.5;
constexpr int FrameWidth = 2;

} // namespace

CommandButton::CommandButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    if (!isEnter(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    QKeyEvent space = asSpace(event);
    QPushButton::keyPressEvent(&space);
    event->setAccepted(space.isAccepted());
}

void CommandButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!isEnter(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    QKeyEvent space = asSpace(event);
    QPushButton::keyReleaseEvent(&space);
    event->setAccepted(space.isAccepted());
}

void CommandButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    // The style frames a focused button only after a Tab: one reached by a click, or handed the
    // focus by the program, would take Space and Enter unseen.
    if (!hasFocus())
        return;
    const QPalette &colours = palette();
    const QColor frame = readableColour(
        colours.color(QPalette::ButtonText),
        {colours.color(QPalette::Button), colours.color(QPalette::Window)}, FrameContrast);
    QPainter painter(this);
    QPen pen(frame, FrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal inset = FrameWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}
