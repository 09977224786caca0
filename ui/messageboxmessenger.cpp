#include "messageboxmessenger.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void MessageBoxMessenger::warn(const QString &text)
{
    // At start-up no window is shown yet and the box stands alone; later it sits on the diary.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvane"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool MessageBoxMessenger::ask(const QString &text, const QString &goOn, const QString &leave)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvane"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const QPushButton *goOnButton = box.addButton(goOn, QMessageBox::DestructiveRole);
    QPushButton *leaveButton = box.addButton(leave, QMessageBox::RejectRole);
    box.setDefaultButton(leaveButton);
    box.setEscapeButton(leaveButton);
    box.exec();
    return box.clickedButton() == goOnButton;
}
