#include "formorvane.h"

#include "announcer.h"
#include "commandbutton.h"
#include "iconpicture.h"
#include "interruptedsave.h"
#include "memoryheadroom.h"
#include "messenger.h"
#include "monthcalendar.h"
#include "notenaming.h"
#include "notewriter.h"
#include "readfile.h"
#include "readwords.h"
#include "savewords.h"
#include "textbox.h"
#include "windowwords.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <new>
#include <string_view>

namespace {

// The layout is drawn in twips, 15 to a pixel at 96 dpi; Qt scales pixels on denser screens.
constexpr int TwipsPerPixel = 15;
constexpr int ClientWidth = 5505;
constexpr int ClientHeight = 5010;

struct ControlPlace
{
    const char *name;
    int left, top, width, height;
};

constexpr ControlPlace Layout[] = {
    {"Image1", 165, 120, 480, 480},       {"Calendar1", 60, -15, 5400, 2580},
    {"Text1", 60, 2580, 5385, 1785},      {"BtAnnuler", 255, 4575, 1080, 345},
    {"BtEffacer", 1550, 4575, 1080, 345}, {"BtValider", 2845, 4575, 1080, 345},
    {"BtQuitter", 4140, 4575, 1080, 345},
};

int pixels(int twips)
{
    return qRound(double(twips) / TwipsPerPixel);
}

// The place of a control, found when the program is compiled: a name missing from the
// layout stops the build.
consteval const ControlPlace &placeOf(std::string_view name)
{
    const ControlPlace *p = std::find_if(std::begin(Layout), std::end(Layout),
                                         [name](const ControlPlace &p) { return p.name == name; });
    if (p == std::end(Layout))
        throw "no control of that name in the layout";
    return *p;
}

template <typename Control> Control *place(Control *control, const ControlPlace &p)
{
    control->setObjectName(QLatin1String(p.name));
    control->setGeometry(pixels(p.left), pixels(p.top), pixels(p.width), pixels(p.height));
    return control;
}

// How much the box's text must shrink for the memory it freed to be handed back: 64 K characters
// take from 0.4 MB (prose) to 2.6 MB (one line), and handing back costs milliseconds, which the
// day-load of a small note after another is not to pay.
constexpr int LargerByCharacters = 64 * 1024;

// Comic Sans MS where it is installed; Comic Neue stands in for it elsewhere. Looked up once
// among the installed families, so that each font names the face it gets and Qt never searches
// for one that is not there. (QFontDatabase::hasFamily also says yes to fontconfig's alias of
// Comic Sans MS for Comic Neue, which every font would then resolve again.)
QString comicFamily()
{
    const QString comicSans = QStringLiteral("Comic Sans MS");
    return QFontDatabase::families().contains(comicSans, Qt::CaseInsensitive)
               ? comicSans
               : QStringLiteral("Comic Neue");
}

QFont comicFont(const QString &family, qreal pointSize, QFont::Weight weight = QFont::Normal)
{
    // Where neither comic face is installed, the system's sans.
    QFont font;
    font.setFamily(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

// The layout fixes the buttons' height, which the comic faces fit. A sans standing in for them
// may be taller (Nimbus Sans, the system's sans where DejaVu is not installed, asks one pixel
// more): its caption is made smaller till the button holds it whole.
void fitCaption(QPushButton *button)
{
    QFont font = button->font();
    while (button->minimumSizeHint().height() > button->height() && font.pointSizeF() > 1) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        button->setFont(font);
    }
}

} // namespace

FormOrvane::FormOrvane(FolderSource noteFolder, Messenger &messenger, Clock clock,
                       FolderWatch::Kinds watchedKinds, QWidget *parent)
    : QWidget(parent), m_noteFolder(std::move(noteFolder)), m_messenger(messenger),
      m_watchedKinds(std::move(watchedKinds))
{
    // The window's font comes before its children, which take it as they are made instead of
    // being laid out again for it.
    const QString family = comicFamily();
    setFont(comicFont(family, 8.25));
    setWindowTitle(DiaryWords::diaryTitle());
    resize(pixels(ClientWidth), pixels(ClientHeight));

    // The application's icon, which the window shows too; made first, it lies beneath the
    // calendar, which covers it.
    m_image1 = place(new IconPicture(this), placeOf("Image1"));
    {
        // Qt's calendar and text box lay a first, empty line out in the application's font as
        // they are made, before they take the window's: made while the application's font is
        // the window's, they load no face that the window does not show (the system's sans).
        // Set as QGuiApplication sets it, which keeps the fonts that the desktop gives each kind
        // of widget; a window made meanwhile (the calendar's month menu) takes the font back
        // from the change that this posts.
        const QFont applicationFont = QGuiApplication::font();
        const auto restore =
            qScopeGuard([&applicationFont] { QGuiApplication::setFont(applicationFont); });
        QGuiApplication::setFont(font());
        m_calendar1 = place(new MonthCalendar(std::move(clock), this), placeOf("Calendar1"));
        m_text1 = place(new TextBox(this), placeOf("Text1"));
    }
    m_calendar1->setFont(comicFont(family, 8.25, QFont::Bold));
    m_text1->setFont(comicFont(family, 9));
    m_btAnnuler =
        place(new CommandButton(DiaryWords::annulerCaption(), this), placeOf("BtAnnuler"));
    m_btEffacer =
        place(new CommandButton(DiaryWords::effacerCaption(), this), placeOf("BtEffacer"));
    m_btValider =
        place(new CommandButton(DiaryWords::validerCaption(), this), placeOf("BtValider"));
    m_btQuitter =
        place(new CommandButton(DiaryWords::quitterCaption(), this), placeOf("BtQuitter"));
    for (QPushButton *button : {m_btAnnuler, m_btEffacer, m_btValider, m_btQuitter})
        fitCaption(button);
    m_announcer = new Announcer(this);
    m_btValider->setEnabled(false);

    // What a screen reader says of each control; a button says its caption, the box its day
    // (set at each day-load).
    m_calendar1->setAccessibleName(DiaryWords::calendarName());
    m_calendar1->setAccessibleDescription(DiaryWords::calendarDescription());
    m_text1->setAccessibleDescription(DiaryWords::boxDescription());

    setTabOrder(m_text1, m_calendar1);
    setTabOrder(m_calendar1, m_btEffacer);
    setTabOrder(m_btEffacer, m_btAnnuler);
    setTabOrder(m_btAnnuler, m_btValider);
    setTabOrder(m_btValider, m_btQuitter);
    m_text1->setFocus();

    connect(m_calendar1, &MonthCalendar::dayPicked, this, &FormOrvane::Calendar1_Click);
    connect(m_calendar1, &MonthCalendar::currentPageChanged, this,
            [this] { markNoteDays(m_noteFolder()); });
    connect(m_text1, &TextBox::edited, this, &FormOrvane::Text1_Change);
    connect(m_text1, &TextBox::spellingSettingNotSaved, this,
            [this] { m_messenger.warn(DiaryWords::spellingChoiceNotSaved()); });
    connect(m_btValider, &QPushButton::clicked, this, &FormOrvane::BtValider_Click);
    connect(m_btAnnuler, &QPushButton::clicked, this, &FormOrvane::BtAnnuler_Click);
    connect(m_btEffacer, &QPushButton::clicked, this, &FormOrvane::BtEffacer_Click);
    connect(m_btQuitter, &QPushButton::clicked, this, &FormOrvane::BtQuitter_Click);

    Form_Load();
    // From the event loop, once the window is up: start-up does not wait for the watch.
    QTimer::singleShot(0, this, &FormOrvane::watchNoteFolder);
}

void FormOrvane::Form_Load()
{
    m_calendar1->setValue(m_calendar1->today());
    Calendar1_Click();
}

void FormOrvane::Calendar1_Click()
{
    setPendingEdit(false);
    // One look for the folder serves the marks and the day. Notes written or taken away by
    // another program since the page was shown show too, where the folder's watch has not shown
    // them already.
    const FolderLookup folder = m_noteFolder();
    markNoteDays(folder);
    m_unreadableNote.clear();
    m_shownPath.clear();
    m_shownStamp = {};
    m_shownCoding = NoteCoding::Utf8;
    const bool folderFound = TakeSelectedDay(folder);
    // Set only when the day changes: a screen reader says again a name set anew.
    const QString boxName = DiaryWords::boxName(m_dateText);
    if (m_text1->accessibleName() != boxName)
        m_text1->setAccessibleName(boxName);
    if (!folderFound) {
        putInBox({});
        m_messenger.warn(DiaryWords::notReadNoFolder(m_dateText, m_folderProblem));
        return;
    }
    NoteStamp found;
    if (NoteExists(m_notePath, &found)) {
        if (showNote())
            offerInterruptedSave();
        if (!m_otherNotePath.isEmpty())
            m_messenger.warn(DiaryWords::twoNotes(m_dateText));
        return;
    }
    putInBox({});
    // A look that failed does not show that there is no note: one may lie there, unseen.
    if (found.lookFailed()) {
        m_messenger.warn(DiaryWords::readWarning(m_notePath));
        markUnreadable(DiaryWords::readAgain(found.problem()));
        return;
    }
    m_shownPath = m_notePath;
    m_shownStamp = found;
    offerInterruptedSave();
}

void FormOrvane::Text1_Change()
{
    setPendingEdit(true);
}

void FormOrvane::BtValider_Click()
{
    if (!TakeSelectedDay(m_noteFolder())) {
        m_messenger.warn(DiaryWords::notSavedNoFolder(m_dateText, m_folderProblem));
        return;
    }
    // An empty box in front of a note that could not be read is not that note's new text.
    if (m_notePath == m_unreadableNote) {
        m_messenger.warn(
            DiaryWords::saveFailed(m_notePath, DiaryWords::unreadableKept(m_unreadableProblem)));
        return;
    }
    NoteStamp found;
    NoteExists(m_notePath, &found);
    if (found.lookFailed()) {
        m_messenger.warn(
            DiaryWords::saveFailed(m_notePath, DiaryWords::nothingChanged(found.problem())));
        return;
    }
    if (!stillAsShown(found, NoteAction::Save))
        return;
    try {
        const SaveResult result = SaveNote(m_notePath, m_text1->text(), m_shownCoding);
        // The diary's own save is what the box now stands for.
        const bool written = result.stamp.seen() != NoteStamp::Seen::NotLooked;
        if (written) {
            m_shownPath = m_notePath;
            m_shownStamp = result.stamp;
            m_shownCoding = result.coding;
        }
        if (!result.saved) {
            m_messenger.warn(DiaryWords::saveFailed(m_notePath, result.reason));
        } else {
            m_announcer->announce(DiaryWords::savedAnnouncement());
            // The note's rights were not kept: the user must know who may read it now.
            if (!result.notice.isEmpty())
                m_messenger.warn(DiaryWords::savedWithNotice(m_notePath, result.notice));
        }
        // Once: the note is in UTF-8 from now on.
        if (written && result.becameUtf8)
            m_messenger.warn(DiaryWords::nowUtf8(m_dateText));
    } catch (const std::bad_alloc &) {
        // The box's text, its conversion or its writing found too little memory.
        m_messenger.warn(DiaryWords::saveFailed(m_notePath, DiaryWords::noMemoryToSave()));
    }
    markNoteDays(m_noteFolder());
}

void FormOrvane::BtAnnuler_Click()
{
    Calendar1_Click();
}

void FormOrvane::BtEffacer_Click()
{
    if (!TakeSelectedDay(m_noteFolder())) {
        m_messenger.warn(DiaryWords::notErasedNoFolder(m_dateText, m_folderProblem));
        return;
    }
    NoteStamp found;
    NoteExists(m_notePath, &found);
    if (found.lookFailed()) {
        m_messenger.warn(
            DiaryWords::eraseFailed(m_notePath, DiaryWords::nothingErased(found.problem())));
        return;
    }
    // A note that could not be read can still be erased: the user knows it was not shown.
    if (found.isNote() && m_notePath != m_unreadableNote && !stillAsShown(found, NoteAction::Erase))
        return;
    const EraseResult result = EraseNote(m_notePath);
    switch (result.status) {
    case EraseResult::Status::Erased:
        Calendar1_Click();
        m_announcer->announce(DiaryWords::erasedAnnouncement());
        break;
    case EraseResult::Status::Failed:
        m_messenger.warn(DiaryWords::eraseFailed(m_notePath, result.reason));
        break;
    case EraseResult::Status::NoNote:
        break;
    }
    markNoteDays(m_noteFolder());
}

void FormOrvane::BtQuitter_Click()
{
    close();
}

bool FormOrvane::TakeSelectedDay(const FolderLookup &folder)
{
    m_selectedDate = m_calendar1->value();
    NoteLocation location;
    if (!folder.found())
        location = NotePathFor(m_selectedDate, folder.path);
    // The page's names serve a day shown, as they mostly are.
    else if (std::optional<NoteLocation> onPage = m_pageNotes.findNote(m_selectedDate, folder.path))
        location = std::move(*onPage);
    else
        location = findNote(m_selectedDate, folder.path);
    m_dateText = std::move(location.dateText);
    m_notePath = folder.found() ? std::move(location.notePath) : QString();
    m_otherNotePath = std::move(location.otherNotePath);
    m_folderProblem = folder.reason;
    return folder.found();
}

bool FormOrvane::showNote()
{
    NoteRead read;
    const std::optional<QString> text = ReadFileText(m_notePath, m_messenger, &read);
    if (!text) {
        putInBox({});
        markUnreadable(read.problem);
        return false;
    }
    putInBox(*text);
    m_shownPath = m_notePath;
    m_shownStamp = read.stamp;
    m_shownCoding = read.coding;
    return true;
}

void FormOrvane::offerInterruptedSave()
{
    const InterruptedSave interrupted = findInterruptedSave(m_notePath);
    if (interrupted.found == InterruptedSave::Found::None)
        return;
    if (interrupted.found == InterruptedSave::Found::Unseen) {
        m_messenger.warn(DiaryWords::interruptedSaveUnseen(m_dateText, interrupted.fileName,
                                                           interrupted.problem));
        return;
    }
    if (interrupted.found == InterruptedSave::Found::Unreadable) {
        m_messenger.warn(DiaryWords::interruptedSaveUnreadable(m_dateText, interrupted.fileName,
                                                               interrupted.problem));
        return;
    }
    if (!m_messenger.ask(DiaryWords::takeInterruptedText(m_dateText, interrupted.fileName),
                         DiaryWords::takeTextCaption(), DiaryWords::leaveFileCaption()))
        return;
    // Taken as if typed, and saved at once: the note then holds it, and the hidden file goes.
    putInBox(interrupted.text);
    setPendingEdit(true);
    BtValider_Click();
}

void FormOrvane::putInBox(const QString &text)
{
    const int before = m_text1->document()->characterCount();
    m_text1->putText(text);
    if (before - m_text1->document()->characterCount() > LargerByCharacters)
        giveBackFreedMemory();
}

void FormOrvane::markUnreadable(const QString &problem)
{
    m_unreadableNote = m_notePath;
    m_unreadableProblem = problem;
}

bool FormOrvane::stillAsShown(const NoteStamp &found, NoteAction action)
{
    // A day shown without a note, or not shown at all (the calendar moved without a load), has
    // nothing to lose where there is still no note.
    const NoteStamp shown = m_shownPath == m_notePath ? m_shownStamp : NoteStamp::noNote();
    // Decided on the note's bytes, never on its times.
    const NoteStamp now = found.isNote() ? readNoteStamp(m_notePath) : found;
    if (now == shown)
        return true;
    DiaryWords::NoteChange change = DiaryWords::NoteChange::Modified;
    // A look or a read that failed says nothing of a change, only of its own cause.
    if (now.lookFailed() || (now.isNote() && !now.bytesKnown()))
        change = DiaryWords::NoteChange::Unverifiable;
    else if (m_shownPath != m_notePath)
        change = DiaryWords::NoteChange::NotShown;
    else if (!shown.isNote())
        change = DiaryWords::NoteChange::Created;
    else if (!found.isNote())
        change = DiaryWords::NoteChange::Erased;
    if (action == NoteAction::Save)
        return m_messenger.ask(DiaryWords::saveAnyway(change, m_dateText, now.error()),
                               DiaryWords::replaceAnywayCaption(), DiaryWords::leaveNoteCaption());
    return m_messenger.ask(DiaryWords::eraseAnyway(change, m_dateText, now.error()),
                           DiaryWords::eraseAnywayCaption(), DiaryWords::leaveNoteCaption());
}

void FormOrvane::markNoteDays(const FolderLookup &folder)
{
    // Only the days on the page are looked up, however many notes the folder holds.
    if (!folder.found()) {
        m_pageNotes = {};
        m_noteDays.clear();
    } else {
        const QList<QDate> shown = m_calendar1->shownDays();
        // Asked at each call, so that the watch takes the changes this look sees.
        const bool changed = m_folderWatch == nullptr || m_folderWatch->mayHaveChanged(folder.path);
        if (!m_pageNotes.isPage(shown, folder.path)) {
            m_pageNotes = PageNotes(shown, folder.path);
            m_noteDays = m_pageNotes.withNotes(&m_noteDaysLinked);
        } else if (changed || m_noteDaysLinked) {
            m_noteDays = m_pageNotes.withNotes(&m_noteDaysLinked);
        }
    }
    // Also marks today afresh, which may have changed since the last look.
    m_calendar1->setMarkedDays(m_noteDays);
}

void FormOrvane::watchNoteFolder()
{
    m_folderWatch = new FolderWatch(m_watchedKinds, this);
    connect(m_folderWatch, &FolderWatch::changed, this, [this] { markNoteDays(m_noteFolder()); });
    markNoteDays(m_noteFolder());
}

void FormOrvane::setPendingEdit(bool pending)
{
    // Qt would hand the focus of a button being disabled to the next one, "Quitter"; the user
    // goes back to the note instead.
    if (!pending && (m_btValider->hasFocus() || m_btAnnuler->hasFocus()))
        m_text1->setFocus();
    m_btValider->setEnabled(pending);
    m_btAnnuler->setEnabled(pending);
}
