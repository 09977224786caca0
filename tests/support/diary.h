#pragma once

#include "formorvane.h"
#include "recordingmessenger.h"
#include "testdays.h"

class MonthCalendar;
class NoteFolder;
class QPlainTextEdit;
class QPushButton;

// The diary's window on a note folder, with a recorder in place of the message box, and what
// a test reads of it and does to it. Today is the clock's: an ordinary day unless told.
class Diary
{
public:
    // goOn answers the questions asked while the window opens, and later ones until changed; the
    // note folder is watched where its file system is of the watchedKinds.
    explicit Diary(const NoteFolder &folder, Clock clock = TestDays::usual(), bool goOn = false,
                   FolderWatch::Kinds watchedKinds = FolderWatch::localKinds());

    QPlainTextEdit *box() const;
    MonthCalendar *calendar() const;
    QDate today() const;
    QPushButton *button(const char *name) const;
    // Both "Valider" and "Annuler" enabled: the box holds an edit.
    bool pendingEdit() const;
    // Both disabled: the box shows the day as loaded.
    bool clean() const;

    // Types text at the end of the box.
    void type(const QString &text) const;
    void click(const char *name);

    RecordingMessenger messenger;
    FormOrvane window;
};
