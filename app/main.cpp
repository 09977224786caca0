#include "formorvane.h"
#include "messageboxmessenger.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MessageBoxMessenger messenger;
    FormOrvane window(QCoreApplication::applicationDirPath(), messenger);
    window.show();
    return QApplication::exec();
}
