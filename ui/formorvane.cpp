#include "formorvane.h"

#include "appicon.h"
#include "commandbutton.h"
#include "messenger.h"
#include "monthcalendar.h"
#include "notenaming.h"
#include "notewriter.h"
#include "readfile.h"
#include "textbox.h"

#include <QLabel>
#include <QPushButton>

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

template <typename Control> Control *place(Control *control, const char *name)
{
    for (const Placement &p : Layout) {
        if (qstrcmp(p.name, name) == 0) {
            control->setObjectName(QLatin1String(name));
            control->setGeometry(pixels(p.left), pixels(p.top), pixels(p.width), pixels(p.height));
        }
    }
    return control;
}

QFont comicFont(qreal pointSize, QFont::Weight weight = QFont::Normal)
{
    // Comic Neue stands in where Comic Sans MS is not installed, then the system's sans.
    QFont font;
    font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

} // namespace

FormOrvane::FormOrvane(const QString &noteDirectory, Messenger &messenger, QWidget *parent)
    : QWidget(parent), m_noteDirectory(noteDirectory), m_messenger(messenger),
      m_image1(place(new QLabel(this), "Image1")),
      m_calendar1(place(new MonthCalendar(this), "Calendar1")),
      m_text1(place(new TextBox(this), "Text1")),
      m_btAnnuler(place(new CommandButton(QStringLiteral("Annuler"), this), "BtAnnuler")),
      m_btEffacer(place(new CommandButton(QStringLiteral("Effacer"), this), "BtEffacer")),
      m_btValider(place(new CommandButton(QStringLiteral("Valider"), this), "BtValider")),
      m_btQuitter(place(new CommandButton(QStringLiteral("Quitter"), this), "BtQuitter"))
{
    setWindowTitle(QStringLiteral("Orvane"));
    setWindowIcon(AppIcon());
    setFont(comicFont(8.25));
    resize(pixels(ClientWidth), pixels(ClientHeight));

    // The icon lies beneath the calendar, which covers it.
    m_image1->setPixmap(AppIcon().pixmap(32, 32));
    m_image1->lower();
    m_calendar1->setFont(comicFont(8.25, QFont::Bold));
    m_text1->setFont(comicFont(9));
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
    TakeSelectedDay();
    m_text1->putText(NoteExists(m_notePath) ? ReadFileText(m_notePath, m_messenger) : QString());
    // Notes written by another program since the page was shown are marked too.
    markNoteDays();
}

void FormOrvane::Text1_Change()
{
    setPendingEdit(true);
}

void FormOrvane::BtValider_Click()
{
    TakeSelectedDay();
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
    TakeSelectedDay();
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

void FormOrvane::TakeSelectedDay()
{
    m_selectedDate = m_calendar1->value();
    const NoteLocation location = NotePathFor(m_selectedDate, m_noteDirectory);
    m_dateText = location.dateText;
    m_notePath = location.notePath;
}

void FormOrvane::markNoteDays()
{
    // Only the days on the page are looked up, however many notes the folder holds.
    QList<QDate> noteDays = m_calendar1->shownDays();
    noteDays.removeIf(
        [this](QDate day) { return !NoteExists(NotePathFor(day, m_noteDirectory).notePath); });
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
