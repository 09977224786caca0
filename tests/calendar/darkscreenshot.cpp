// Pictures the diary's window under a dark Fusion palette, as a desktop in a dark theme shows
// it, for the README: a few days of the month with a note, today's note in the box and the
// calendar holding the focus, on Christmas Eve whatever the day, so that the picture is the same
// at every run.
//   darkscreenshot PICTURE.png

#include "darkpalette.h"
#include "formorvane.h"
#include "messageboxmessenger.h"
#include "notefolder.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        qCritical("usage: darkscreenshot PICTURE.png");
        return 2;
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(DarkFusionPalette());

    const QDate today(2026, 12, 24);
    const NoteFolder folder;
    const bool written = folder.write(today, "Réveillon chez Louise à 20 h.\r\n"
                                             "Apporter la bûche et les marrons glacés.\r\n") &&
                         folder.write(today.addDays(-9), "Dentiste à 9 h 30.\r\n") &&
                         folder.write(today.addDays(6), "Train de 7 h 12.\r\n");
    if (!written) {
        qCritical("cannot write the notes into %s", qPrintable(folder.path()));
        return 1;
    }

    MessageBoxMessenger messenger;
    FormOrvane window(fixedFolder(folder.path()), messenger, Clock(QDateTime(today, QTime(10, 0))));
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        qCritical("the window did not show");
        return 1;
    }
    window.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))
        ->findChild<QTableView *>()
        ->setFocus();
    QCoreApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        qCritical("cannot write %s", argv[1]);
        return 1;
    }
    return 0;
}
