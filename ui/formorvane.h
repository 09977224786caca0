#pragma once

#include "clock.h"
#include "folderwatch.h"
#include "notecoding.h"
#include "notestamp.h"
#include "pagenotes.h"
#include "programfolder.h"

#include <QDate>
#include <QWidget>

class Announcer;
class Messenger;
class MonthCalendar;
class QLabel;
class QPushButton;
class TextBox;

// The diary's only window: a month calendar, the day's note and four buttons. Handlers are
// named after the control and event they serve.
class FormOrvane : public QWidget
{
    Q_OBJECT

public:
    // Notes are kept in the folder that noteFolder finds, afresh at each action; warnings go
    // through messenger; today is the clock's. Today's note is loaded before the constructor
    // returns, so before the window is first shown. The marks follow a note folder of the
    // watchedKinds of file system as it changes; elsewhere they are looked up at each load.
    FormOrvane(FolderSource noteFolder, Messenger &messenger, Clock clock = {},
               FolderWatch::Kinds watchedKinds = FolderWatch::localKinds(),
               QWidget *parent = nullptr);

private:
    void Form_Load();
    void Calendar1_Click();
    void Text1_Change();
    void BtValider_Click();
    void BtAnnuler_Click();
    void BtEffacer_Click();
    void BtQuitter_Click();

    // Takes the calendar's day in folder; false when folder was not found: NotePath is then empty.
    bool TakeSelectedDay(const FolderLookup &folder);
    // Puts the note read from NotePath into the box and remembers it; otherwise empties the box
    // and marks the note as unreadable. True when the note is shown.
    bool showNote();
    // Where a save of the day shown was cut off, tells the user and offers to take its text.
    void offerInterruptedSave();
    // Puts text into the box, and hands back the memory of a much larger text it replaced.
    void putInBox(const QString &text);
    void markUnreadable(const QString &problem);
    enum class NoteAction { Save, Erase };
    // Whether the note now at NotePath (found, its bytes read again) holds what the box was
    // filled from, or the user says to go on with action anyway.
    bool stillAsShown(const NoteStamp &found, NoteAction action);
    // Bolds the calendar's shown days that have a note in folder, looked up again unless the
    // folder's watch tells that nothing changed there since the last look.
    void markNoteDays(const FolderLookup &folder);
    void watchNoteFolder();
    void setPendingEdit(bool pending);

    const FolderSource m_noteFolder;
    Messenger &m_messenger;
    const FolderWatch::Kinds m_watchedKinds;

    QLabel *m_image1 = nullptr;
    MonthCalendar *m_calendar1 = nullptr;
    TextBox *m_text1 = nullptr;
    QPushButton *m_btAnnuler = nullptr;
    QPushButton *m_btEffacer = nullptr;
    QPushButton *m_btValider = nullptr;
    QPushButton *m_btQuitter = nullptr;
    Announcer *m_announcer = nullptr;

    QDate m_selectedDate;
    QString m_dateText;
    QString m_notePath;
    // A second note of the day beside the one at m_notePath, under another name; empty when none.
    QString m_otherNotePath;
    // Why the note folder could not be found when the day was last taken.
    QString m_folderProblem;
    // The note that the box should show but could not read: a save must not replace it; and
    // why it could not be read.
    QString m_unreadableNote;
    QString m_unreadableProblem;
    // The note the box was last filled from, as it was then: its path, what lay there and the
    // coding of its text, which the box's text keeps when saved.
    QString m_shownPath;
    NoteStamp m_shownStamp;
    NoteCoding m_shownCoding = NoteCoding::Utf8;
    // The names of the calendar page's notes, worked out once per page, and the days found to
    // hold one at the last look; whether that look went through a link, whose target no watch of
    // the folder follows.
    PageNotes m_pageNotes;
    QList<QDate> m_noteDays;
    bool m_noteDaysLinked = false;
    // Made once the window is up; none before.
    FolderWatch *m_folderWatch = nullptr;
};
