#include "messageboxmessenger.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxMessenger::warn(const QString &text)
{
    // At start-up no window is shown yet and the box stands alone; later it sits on the diary.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvane"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
