#include "formorvane.h"

#include "commandbutton.h"
#include "iconpicture.h"
#include "memoryheadroom.h"
#include "messenger.h"
#include "monthcalendar.h"
#include "notenaming.h"
#include "notewriter.h"
#include "readfile.h"
#include "textbox.h"

#include <QFontDatabase>
#include <QPushButton>

#include <algorithm>
#include <string_view>

namespace {

// The layout is drawn in twips, 15 to a pixel at 96 dpi; Qt scales pixels on denser screens.
constexpr int TwipsPerPixel = 15;
constexpr int ClientWidth = 5505;
constexpr int ClientHeight = 5010;

struct Placement
{
    const char *name;
    int left, top, width, height;
};

constexpr Placement Layout[] = {
    {"Image1", 165, 120, 480, 480},       {"Calendar1", 60, -15, 5400, 2580},
    {"Text1", 60, 2580, 5385, 1785},      {"BtAnnuler", 255, 4575, 1080, 345},
    {"BtEffacer", 1550, 4575, 1080, 345}, {"BtValider", 2845, 4575, 1080, 345},
    {"BtQuitter", 4140, 4575, 1080, 345},
};

int pixels(int twips)
{
    return qRound(double(twips) / TwipsPerPixel);
}

// The placement of a control, found when the program is compiled: a name missing from the
// layout stops the build.
consteval const Placement &placementOf(std::string_view name)
{
    const Placement *p = std::find_if(std::begin(Layout), std::end(Layout),
                                      [name](const Placement &p) { return p.name == name; });
    if (p == std::end(Layout))
        throw "no control of that name in the layout";
    return *p;
}

template <typename Control> Control *place(Control *control, const Placement &p)
{
    control->setObjectName(QLatin1String(p.name));
    control->setGeometry(pixels(p.left), pixels(p.top), pixels(p.width), pixels(p.height));
    return control;
}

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

} // namespace

FormOrvane::FormOrvane(FolderSource noteFolder, Messenger &messenger, QWidget *parent)
    : QWidget(parent), m_noteFolder(std::move(noteFolder)), m_messenger(messenger)
{
    // The window's font comes before its children, which take it as they are made instead of
    // being laid out again for it.
    const QString family = comicFamily();
    setFont(comicFont(family, 8.25));
    setWindowTitle(QStringLiteral("Orvane"));
    resize(pixels(ClientWidth), pixels(ClientHeight));

    // The application's icon, which the window shows too; made first, it lies beneath the
    // calendar, which covers it.
    m_image1 = place(new IconPicture(this), placementOf("Image1"));
    m_calendar1 = place(new MonthCalendar(this), placementOf("Calendar1"));
    m_calendar1->setFont(comicFont(family, 8.25, QFont::Bold));
    m_text1 = place(new TextBox(this), placementOf("Text1"));
    m_text1->setFont(comicFont(family, 9));
    m_btAnnuler =
        place(new CommandButton(QStringLiteral("Annuler"), this), placementOf("BtAnnuler"));
    m_btEffacer =
        place(new CommandButton(QStringLiteral("Effacer"), this), placementOf("BtEffacer"));
    m_btValider =
        place(new CommandButton(QStringLiteral("Valider"), this), placementOf("BtValider"));
    m_btQuitter =
        place(new CommandButton(QStringLiteral("Quitter"), this), placementOf("BtQuitter"));
    m_btValider->setEnabled(false);

    // What a screen reader says of each control; a button says its caption.
    m_image1->setAccessibleName(QStringLiteral("Icône d'Orvane"));
    m_calendar1->setAccessibleName(QStringLiteral("Calendrier"));
    m_calendar1->setAccessibleDescription(
        QStringLiteral("Choisissez le jour dont la note s'affiche en dessous."));
    m_text1->setAccessibleName(QStringLiteral("Note du jour"));
    m_text1->setAccessibleDescription(
        QStringLiteral("Le texte de la note du jour choisi dans le calendrier."));

    setTabOrder(m_text1, m_calendar1);
    setTabOrder(m_calendar1, m_btEffacer);
    setTabOrder(m_btEffacer, m_btAnnuler);
    setTabOrder(m_btAnnuler, m_btValider);
    setTabOrder(m_btValider, m_btQuitter);
    m_text1->setFocus();

    connect(m_calendar1, &MonthCalendar::dayPicked, this, &FormOrvane::Calendar1_Click);
    connect(m_calendar1, &MonthCalendar::currentPageChanged, this, &FormOrvane::markNoteDays);
    connect(m_text1, &TextBox::edited, this, &FormOrvane::Text1_Change);
    connect(m_btValider, &QPushButton::clicked, this, &FormOrvane::BtValider_Click);
    connect(m_btAnnuler, &QPushButton::clicked, this, &FormOrvane::BtAnnuler_Click);
    connect(m_btEffacer, &QPushButton::clicked, this, &FormOrvane::BtEffacer_Click);
    connect(m_btQuitter, &QPushButton::clicked, this, &FormOrvane::BtQuitter_Click);

    Form_Load();
}

void FormOrvane::Form_Load()
{
    m_calendar1->setValue(QDate::currentDate());
    Calendar1_Click();
}

void FormOrvane::Calendar1_Click()
{
    setPendingEdit(false);
    // Notes written or taken away by another program since the page was shown show too.
    markNoteDays();
    m_unreadableNote.clear();
    if (!TakeSelectedDay()) {
        m_text1->putText({});
        warnNoFolder(QStringLiteral("Impossible de lire la note du "));
        return;
    }
    if (!NoteExists(m_notePath)) {
        m_text1->putText({});
        return;
    }
    if (!showNote())
        m_unreadableNote = m_notePath;
}

void FormOrvane::Text1_Change()
{
    setPendingEdit(true);
}

void FormOrvane::BtValider_Click()
{
    if (!TakeSelectedDay()) {
        warnNoFolder(QStringLiteral("Impossible d'enregistrer la note du "));
        return;
    }
    // An empty box in front of a note that could not be read is not that note's new text.
    if (m_notePath == m_unreadableNote) {
        m_messenger.warn(QStringLiteral("Impossible d'enregistrer le fichier ") + m_notePath +
                         QStringLiteral("\nCette note n'a pas pu être lue ; elle est laissée telle "
                                        "quelle. Choisissez de nouveau le jour pour la relire."));
        return;
    }
    const SaveResult result = SaveNote(m_notePath, m_text1->text());
    if (!result.saved) {
        m_messenger.warn(QStringLiteral("Impossible d'enregistrer le fichier ") + m_notePath +
                         u'\n' + result.reason);
    }
    markNoteDays();
}

void FormOrvane::BtAnnuler_Click()
{
    Calendar1_Click();
}

void FormOrvane::BtEffacer_Click()
{
    if (!TakeSelectedDay()) {
        warnNoFolder(QStringLiteral("Impossible d'effacer la note du "));
        return;
    }
    const EraseResult result = EraseNote(m_notePath);
    switch (result.status) {
    case EraseResult::Status::Erased:
        Calendar1_Click();
        break;
    case EraseResult::Status::Failed:
        m_messenger.warn(QStringLiteral("Impossible d'effacer le fichier ") + m_notePath + u'\n' +
                         result.reason);
        break;
    case EraseResult::Status::NoNote:
        break;
    }
    markNoteDays();
}

void FormOrvane::BtQuitter_Click()
{
    close();
}

bool FormOrvane::TakeSelectedDay()
{
    m_selectedDate = m_calendar1->value();
    const FolderLookup folder = m_noteFolder();
    NoteLocation location = NotePathFor(m_selectedDate, folder.path);
    m_dateText = std::move(location.dateText);
    m_notePath = folder.found() ? std::move(location.notePath) : QString();
    m_folderProblem = folder.reason;
    return folder.found();
}

bool FormOrvane::showNote()
{
    // Measured: the box takes about four times the text's own size to show it.
    constexpr qsizetype BoxMemoryPerText = 4;
    std::optional<QString> text = ReadFileText(m_notePath, m_messenger);
    if (!text) {
        m_text1->putText({});
        return false;
    }
    // A note read whole but too large for the memory left is as unreadable as a refused one.
    if (!HasRoomFor(text->size() * qsizetype(sizeof(QChar)) * BoxMemoryPerText)) {
        text.reset();
        m_text1->putText({});
        m_messenger.warn(QStringLiteral("Impossible de lire le fichier ") + m_notePath);
        return false;
    }
    m_text1->putText(*text);
    return true;
}

void FormOrvane::warnNoFolder(const QString &action)
{
    m_messenger.warn(action + m_dateText + QStringLiteral(".\n") + m_folderProblem);
}

void FormOrvane::markNoteDays()
{
    // Only the days on the page are looked up, however many notes the folder holds.
    const FolderLookup folder = m_noteFolder();
    QList<QDate> noteDays;
    if (folder.found()) {
        noteDays = m_calendar1->shownDays();
        noteDays.removeIf(
            [&folder](QDate day) { return !NoteExists(NotePathFor(day, folder.path).notePath); });
    }
    m_calendar1->setMarkedDays(noteDays);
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
