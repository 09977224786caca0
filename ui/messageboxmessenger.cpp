#include "messageboxmessenger.h"

#include "windowwords.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <chrono>

namespace {

// Orca 48 reads a key from the X server as the diary does; when it comes to a key press after a
// box that the key opened has taken the focus, it starts saying the box, then cuts it short for
// the key. Shown this long after the key, the box came whole in every try, and was cut in two
// presses of ten when shown at once; 40 ms were enough.
constexpr std::chrono::milliseconds ScreenReaderTurn{150};

// Qt's default lets the mouse select the text, which makes the label take the focus, and Orca 51
// says nothing of a label that takes it: the box would be heard as its button alone.
void readWhole(QMessageBox &box)
{
    box.setTextInteractionFlags(Qt::NoTextInteraction);
}

} // namespace

MessageBoxMessenger::MessageBoxMessenger()
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(ScreenReaderTurn);
    connect(&m_turn, &QTimer::timeout, this, &MessageBoxMessenger::showWarnings);
    // A warning still waiting when the window closes is shown all the same.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MessageBoxMessenger::showWarnings);
}

void MessageBoxMessenger::warn(const QString &text)
{
    m_warnings.append(text);
    // At start-up the loop does not run yet: the warning comes before the window, at once.
    if (QThread::currentThread()->loopLevel() == 0)
        showWarnings();
    else if (!m_showing && !m_turn.isActive())
        m_turn.start();
}

bool MessageBoxMessenger::ask(const QString &text, const QString &goOn, const QString &leave)
{
    // The question's answer decides what the caller does next: it is asked now, after what was
    // raised before it.
    showWarnings();
    QMessageBox box(QMessageBox::Warning, DiaryWords::diaryTitle(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    readWhole(box);
    const QPushButton *goOnButton = box.addButton(goOn, QMessageBox::DestructiveRole);
    QPushButton *leaveButton = box.addButton(leave, QMessageBox::RejectRole);
    box.setDefaultButton(leaveButton);
    box.setEscapeButton(leaveButton);
    box.exec();
    return box.clickedButton() == goOnButton;
}

void MessageBoxMessenger::showWarnings()
{
    // A warning raised while one is shown waits for it to close.
    if (m_showing)
        return;
    m_turn.stop();
    m_showing = true;
    while (!m_warnings.isEmpty()) {
        // At start-up no window is shown yet and the box stands alone; later it sits on the
        // diary.
        QMessageBox box(QMessageBox::Warning, DiaryWords::diaryTitle(), m_warnings.takeFirst(),
                        QMessageBox::Ok, QApplication::activeWindow());
        readWhole(box);
        box.exec();
    }
    m_showing = false;
}
