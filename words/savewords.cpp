#include "savewords.h"

#include "systemwords.h"

#include <cerrno>

namespace DiaryWords {

namespace {

QString stepText(NoteStep step)
{
    switch (step) {
    case NoteStep::Examine:
        return QStringLiteral("La note ne peut pas être examinée");
    case NoteStep::OpenFolder:
        return QStringLiteral("Le dossier de la note ne peut pas être ouvert");
    case NoteStep::Create:
        return QStringLiteral("La note ne peut pas être créée dans son dossier");
    case NoteStep::PrepareFile:
        return QStringLiteral("Le fichier du nouveau texte ne peut pas être préparé");
    case NoteStep::OtherUsersNote:
        return QStringLiteral("La note appartient à un autre utilisateur");
    case NoteStep::KeepOwner:
        return QStringLiteral("Le propriétaire ou le groupe de la note ne peuvent pas être gardés");
    case NoteStep::KeepMode:
        return QStringLiteral("Les droits d'accès de la note ne peuvent pas être gardés");
    case NoteStep::KeepAttributes:
        return QStringLiteral("La liste d'accès ou les attributs de la note ne peuvent pas être "
                              "gardés");
    case NoteStep::Write:
        return QStringLiteral("La note ne peut pas être écrite en entier");
    case NoteStep::ConfirmWrite:
        return QStringLiteral("Le disque n'a pas confirmé l'écriture de la note");
    case NoteStep::Place:
        return QStringLiteral("La note ne peut pas prendre son nouveau contenu");
    case NoteStep::Prepare:
        return QStringLiteral("La note ne peut pas être préparée");
    case NoteStep::Erase:
        return QStringLiteral("La note ne peut pas être effacée");
    }
    return {};
}

// "« marie »", or the number where the system knows no name.
QString quotedName(const char *name, unsigned id)
{
    return name != nullptr
               ? QStringLiteral("« ") + QString::fromLocal8Bit(name) + QStringLiteral(" »")
               : QStringLiteral("numéro ") + QString::number(id);
}

} // namespace

QString nothingChanged(const QString &problem)
{
    return problem + QStringLiteral(" Rien n'a été modifié.");
}

QString stepFailed(NoteStep step, int error)
{
    return failedBecause(stepText(step), error);
}

QString stepFailedUnchanged(NoteStep step, int error)
{
    return nothingChanged(stepFailed(step, error));
}

QString stepFailedLeftBehind(NoteStep step, int error, const QString &leftName)
{
    return stepFailed(step, error) +
           QStringLiteral(" La note est laissée telle quelle, mais le fichier caché « ") +
           leftName +
           QStringLiteral(" », que le journal n'a pas pu retirer, reste à côté d'elle ; il ne "
                          "contient rien qu'il faille garder et peut être supprimé.");
}

QString saveAdvice(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("\nLibérez de la place sur le disque, puis validez de nouveau.");
    case EROFS:
        return QStringLiteral("\nRendez le disque modifiable, puis validez de nouveau.");
    case EACCES:
    case EPERM:
        return QStringLiteral("\nDemandez le droit de modifier la note et son dossier, puis "
                              "validez de nouveau.");
    default:
        return {};
    }
}

QString eraseAdvice(int error)
{
    const QString stillThere = QStringLiteral("\nLa note est toujours là : ");
    switch (error) {
    case EROFS:
        return stillThere + QStringLiteral("rendez le disque modifiable, puis effacez de nouveau.");
    case EACCES:
    case EPERM:
        return stillThere + QStringLiteral("demandez le droit de modifier la note et son dossier, "
                                           "puis effacez de nouveau.");
    default:
        return stillThere + QStringLiteral("effacez de nouveau plus tard.");
    }
}

QString readOnlyNote()
{
    return QStringLiteral("La note est en lecture seule ; elle est laissée telle quelle.");
}

QString readOnlyDisk()
{
    return QStringLiteral("Le disque de la note est en lecture seule ; elle est laissée telle "
                          "quelle.");
}

QString noRightToModify()
{
    return QStringLiteral("Vous n'avez pas le droit de modifier cette note ; elle est laissée "
                          "telle quelle.");
}

QString rightsNotExamined(int error)
{
    return failedBecause(QStringLiteral("Les droits de la note ne peuvent pas être examinés"),
                         error) +
           QStringLiteral(" Elle est laissée telle quelle.");
}

QString notRegularUnchanged()
{
    return QStringLiteral("Ce nom est pris par autre chose qu'un fichier ordinaire ; rien n'a été "
                          "modifié.");
}

QString otherUsersNote(const char *ownerName, unsigned owner)
{
    return QStringLiteral("Cette note appartient à un autre utilisateur (") +
           quotedName(ownerName, owner) +
           QStringLiteral(") : l'enregistrer donnerait votre texte aux droits d'accès qu'il lui a "
                          "choisis, ou la lui prendrait. Elle est laissée telle quelle.\nDemandez "
                          "à cet utilisateur de vous laisser la note, puis validez de nouveau.");
}

QString madePrivate(const char *groupName, unsigned group)
{
    return QStringLiteral(
               "La note est enregistrée, mais pour vous seul (droits 0600) : son groupe (") +
           quotedName(groupName, group) +
           QStringLiteral(") n'est pas l'un des vôtres, et ses membres auraient pu lire votre "
                          "texte.");
}

QString tooLargeToSave(const QString &limits)
{
    return nothingChanged(QStringLiteral("La note deviendrait trop grande pour que le journal "
                                         "puisse la relire : une note peut faire ") +
                          limits + u'.');
}

QString folderRefusesFile(int error)
{
    return QStringLiteral("Le dossier de la note ne permet pas d'y créer un fichier (") +
           systemError(error) +
           QStringLiteral(") : pour ne jamais laisser la note à moitié écrite, le journal écrit "
                          "d'abord son nouveau texte dans un fichier à côté d'elle. La note est "
                          "laissée telle quelle.");
}

QString writtenNotConfirmed(int error)
{
    return failedBecause(QStringLiteral("La note est écrite, mais le disque n'a pas confirmé son "
                                        "enregistrement"),
                         error) +
           QStringLiteral(" Elle pourrait ne pas survivre à une coupure de courant.");
}

QString placedNotVerified(int error)
{
    return failedBecause(QStringLiteral("Le nouveau texte a pris la place de la note, mais le "
                                        "journal n'a pas pu vérifier que son nom mène bien au "
                                        "fichier qu'il vient d'écrire"),
                         error);
}

QString createdByAnother()
{
    return QStringLiteral("Une note de ce jour vient d'être créée par un autre programme ; elle "
                          "est laissée telle quelle.");
}

QString nameRefused(int error)
{
    return nothingChanged(
        QStringLiteral("Le système de fichiers de ce disque n'accepte pas le nom de la note") +
        causeInBrackets(error) + u'.');
}

QString replacedAtOnce()
{
    return QStringLiteral("Le fichier qui porte maintenant le nom de la note n'est pas celui que "
                          "le journal vient d'écrire : un autre programme l'a remplacé aussitôt, "
                          "ou a mis son propre fichier à sa place. Le texte tapé n'est pas dans "
                          "la note.");
}

QString keptAside(int error, const QString &keptAs)
{
    return QStringLiteral("Le système de fichiers n'a pas pu mettre le nouveau texte sous le nom "
                          "de la note") +
           causeInBrackets(error) +
           QStringLiteral(" ; ce qui porte ce nom peut être incomplet, ou manquer. Le nouveau "
                          "texte est enregistré en entier dans le fichier caché « ") +
           keptAs + QStringLiteral(" » du même dossier : renommez-le, ou validez de nouveau.");
}

QString earlierSaveWaiting(const QString &keptAs)
{
    return nothingChanged(
        QStringLiteral("Une sauvegarde interrompue a laissé un autre texte de cette note dans le "
                       "fichier caché « ") +
        keptAs +
        QStringLiteral(" » du même dossier, dont le journal a besoin pour écrire la note sans "
                       "risque ; il ne l'écrase pas. Choisissez de nouveau le jour pour reprendre "
                       "ce texte, ou supprimez ce fichier."));
}

QString lostInReplacing(int error)
{
    return QStringLiteral("Le système de fichiers a perdu la note en la remplaçant") +
           causeInBrackets(error) +
           QStringLiteral(" : ni l'ancienne note ni son nouveau texte ne sont sur le disque.");
}

QString copyLeft(const QString &leftName, int error)
{
    return failedBecause(QStringLiteral("La note est enregistrée, mais le fichier caché « ") +
                             leftName +
                             QStringLiteral(" » de son dossier, qui contient le même texte, n'a "
                                            "pas pu être retiré"),
                         error) +
           QStringLiteral(" Il peut être supprimé.");
}

QString erasedNotConfirmed(int error)
{
    return failedBecause(QStringLiteral("La note est effacée, mais le disque n'a pas confirmé "
                                        "l'effacement"),
                         error) +
           QStringLiteral(" Elle pourrait revenir après une coupure de courant.");
}

} // namespace DiaryWords
