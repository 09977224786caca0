#include "windowwords.h"

#include "controlwords.h"
#include "systemwords.h"

namespace DiaryWords {

namespace {

// What every failed save or erase ends with.
const QString TypingKept =
    QStringLiteral("Votre texte est toujours dans la zone de saisie : réessayez une fois la cause "
                   "réglée, ou copiez-le ailleurs pour le garder.");

// action, a sentence begun, for the day of dateText, and why the folder is lost.
QString noFolder(const QString &action, const QString &dateText, const QString &why)
{
    return action + dateText + QStringLiteral(".\n") + why;
}

QString changedNote(NoteChange change, const QString &dateText, int error)
{
    QString what;
    switch (change) {
    case NoteChange::Unverifiable:
        return QStringLiteral("La note du %1 ne peut pas être relue pour voir si un autre "
                              "programme l'a modifiée depuis qu'elle est affichée")
                   .arg(dateText) +
               causeInBrackets(error) + u'.';
    case NoteChange::NotShown:
        what = QStringLiteral("La note du %1 n'est pas celle que montre la zone de saisie.");
        break;
    case NoteChange::Created:
        what = QStringLiteral("Une note du %1 a été créée par un autre programme depuis que ce "
                              "jour est affiché.");
        break;
    case NoteChange::Erased:
        what = QStringLiteral("La note du %1 a été effacée par un autre programme depuis qu'elle "
                              "est affichée.");
        break;
    case NoteChange::Modified:
        what = QStringLiteral("La note du %1 a été modifiée par un autre programme depuis "
                              "qu'elle est affichée.");
        break;
    }
    return what.arg(dateText);
}

// The question whether to do action, a verb and what it takes, over a note that changed.
QString goOnAnyway(NoteChange change, const QString &dateText, int error, const QString &action)
{
    return changedNote(change, dateText, error) + QStringLiteral("\n\nVoulez-vous quand même ") +
           action +
           QStringLiteral(" ? Si vous la laissez, elle reste telle quelle et votre texte reste "
                          "dans la zone de saisie.");
}

QString interruptedSave(const QString &dateText, const QString &fileName)
{
    return QStringLiteral("Une sauvegarde de la note du %1 a été interrompue avant sa fin : la "
                          "note peut être incomplète. Le texte entier de cette sauvegarde est "
                          "resté dans le fichier caché « %2 » de son dossier.")
        .arg(dateText, fileName);
}

} // namespace

QString diaryTitle()
{
    return QStringLiteral("Orvane");
}

QString annulerCaption()
{
    return QStringLiteral("Annuler");
}

QString effacerCaption()
{
    return QStringLiteral("Effacer");
}

QString validerCaption()
{
    return QStringLiteral("Valider");
}

QString quitterCaption()
{
    return QStringLiteral("Quitter");
}

QString calendarName()
{
    return QStringLiteral("Calendrier");
}

QString calendarDescription()
{
    return QStringLiteral("Choisissez le jour dont la note s'affiche en dessous.");
}

QString boxName(const QString &dateText)
{
    return QStringLiteral("Note du ") + dateText;
}

QString boxDescription()
{
    return QStringLiteral("Le texte de la note du jour choisi dans le calendrier.");
}

QString savedAnnouncement()
{
    return QStringLiteral("Note enregistrée");
}

QString erasedAnnouncement()
{
    return QStringLiteral("Note effacée");
}

QString saveFailed(const QString &path, const QString &reason)
{
    return QStringLiteral("Impossible d'enregistrer le fichier ") + path + u'\n' + reason + u'\n' +
           TypingKept;
}

QString eraseFailed(const QString &path, const QString &reason)
{
    return QStringLiteral("Impossible d'effacer le fichier ") + path + u'\n' + reason + u'\n' +
           TypingKept;
}

QString nothingErased(const QString &problem)
{
    return problem + QStringLiteral(" Rien n'a été effacé.");
}

QString unreadableKept(const QString &problem)
{
    return QStringLiteral("Cette note n'a pas pu être lue ; elle est laissée telle quelle. ") +
           problem;
}

QString noMemoryToSave()
{
    return QStringLiteral("La mémoire manque pour préparer la note ; rien n'a été modifié. "
                          "Fermez d'autres programmes.");
}

QString notReadNoFolder(const QString &dateText, const QString &why)
{
    return noFolder(QStringLiteral("Impossible de lire la note du "), dateText, why);
}

QString notSavedNoFolder(const QString &dateText, const QString &why)
{
    return noFolder(QStringLiteral("Impossible d'enregistrer la note du "), dateText, why) + u'\n' +
           TypingKept;
}

QString notErasedNoFolder(const QString &dateText, const QString &why)
{
    return noFolder(QStringLiteral("Impossible d'effacer la note du "), dateText, why) + u'\n' +
           TypingKept;
}

QString savedWithNotice(const QString &path, const QString &notice)
{
    return path + u'\n' + notice;
}

QString nowUtf8(const QString &dateText)
{
    return QStringLiteral("La note du %1 est désormais enregistrée en UTF-8, comme les nouvelles "
                          "notes du journal, et non plus en Windows-1252, le codage des notes "
                          "écrites sous Windows : celui-ci ne peut pas garder tel quel tout son "
                          "texte. Le journal la montre comme avant ; un ancien programme de "
                          "Windows pourrait en montrer mal les accents.")
        .arg(dateText);
}

QString twoNotes(const QString &dateText)
{
    return QStringLiteral("Le %1 a deux notes : l'une porte son nom écrit en UTF-8, l'autre le "
                          "même nom écrit en Windows-1252, comme Windows nomme les fichiers. Le "
                          "journal montre la première ; la seconde est laissée telle quelle. "
                          "Ouvrez-la avec un autre programme pour réunir les deux notes en une.")
        .arg(dateText);
}

QString spellingChoiceNotSaved()
{
    return QStringLiteral("Impossible d'enregistrer le choix « ") + checkSpellingEntry() +
           QStringLiteral(" » dans les réglages du bureau (~/.config) : il vaut jusqu'à la "
                          "fermeture d'Orvane.");
}

QString interruptedSaveUnreadable(const QString &dateText, const QString &fileName,
                                  const QString &problem)
{
    return interruptedSave(dateText, fileName) + u' ' + problem;
}

QString takeInterruptedText(const QString &dateText, const QString &fileName)
{
    return interruptedSave(dateText, fileName) +
           QStringLiteral("\n\nVoulez-vous reprendre ce texte ? Il prend alors la place de la "
                          "note. Si vous le laissez, la note et ce fichier restent tels quels.");
}

QString takeTextCaption()
{
    return QStringLiteral("Reprendre le texte");
}

QString leaveFileCaption()
{
    return QStringLiteral("Laisser le fichier");
}

QString interruptedSaveUnseen(const QString &dateText, const QString &fileName,
                              const QString &problem)
{
    return QStringLiteral("Le journal ne peut pas voir si une sauvegarde interrompue de la note du "
                          "%1 a laissé son texte dans le fichier caché « %2 » de son dossier : ")
               .arg(dateText, fileName) +
           problem + QStringLiteral(" Choisissez de nouveau le jour pour regarder encore.");
}

QString saveAnyway(NoteChange change, const QString &dateText, int error)
{
    return goOnAnyway(change, dateText, error,
                      QStringLiteral("enregistrer le texte de la zone de saisie à sa place"));
}

QString eraseAnyway(NoteChange change, const QString &dateText, int error)
{
    return goOnAnyway(change, dateText, error, QStringLiteral("l'effacer"));
}

QString replaceAnywayCaption()
{
    return QStringLiteral("Remplacer quand même");
}

QString eraseAnywayCaption()
{
    return QStringLiteral("Effacer quand même");
}

QString leaveNoteCaption()
{
    return QStringLiteral("Laisser la note");
}

QString noDesktop(const QStringList &named)
{
    QString why = QStringLiteral("ni DISPLAY ni WAYLAND_DISPLAY ne sont définis");
    if (!named.isEmpty()) {
        const QStringList others = named.first(named.size() - 1);
        why = QStringLiteral("rien ne s'est ouvert avec ") +
              (others.isEmpty()
                   ? named.last()
                   : others.join(QLatin1String(", ")) + QLatin1String(" et ") + named.last());
    }
    return QStringLiteral("Orvane a besoin d'un bureau X11 ou Wayland pour ouvrir sa fenêtre, et "
                          "aucun n'a été trouvé (%1).")
        .arg(why);
}

} // namespace DiaryWords
