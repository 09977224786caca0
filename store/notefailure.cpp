#include "notefailure.h"

#include "codepage.h"
#include "systemerror.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>

namespace {

using Fate = PlacingResult::Fate;

// What the user can do about the cause, error, of a failed save; nothing where only trying again
// helps. (The window says that the typing is kept.)
QString advice(int error)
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

// "« marie »", or the number where the system knows no name.
QString quotedName(const char *name, unsigned id)
{
    return name != nullptr
               ? QStringLiteral("« ") + QString::fromLocal8Bit(name) + QStringLiteral(" »")
               : QStringLiteral("numéro ") + QString::number(id);
}

} // namespace

namespace NoteFailure {

SaveResult refused(const QString &reason, int error)
{
    return {false, reason + advice(error)};
}

SaveResult unchanged(const QString &step, int error)
{
    return refused(step + QStringLiteral(" : ") + systemErrorText(error) +
                       QStringLiteral(". Rien n'a été modifié."),
                   error);
}

SaveResult leftBehind(const QString &step, int error, const QByteArray &left)
{
    return refused(
        step + QStringLiteral(" : ") + systemErrorText(error) +
            QStringLiteral(". La note est laissée telle quelle, mais le fichier caché « ") +
            CodePage::toText(left) +
            QStringLiteral(" », que le journal n'a pas pu retirer, reste à côté d'elle "
                           "; il ne contient rien qu'il faille garder et peut être "
                           "supprimé."),
        error);
}

QString notRegular()
{
    return QStringLiteral("Ce nom est pris par autre chose qu'un fichier ordinaire ; rien n'a été "
                          "modifié.");
}

SaveResult notUsersNote(uid_t owner)
{
    const passwd *user = ::getpwuid(owner);
    return {false,
            QStringLiteral("Cette note appartient à un autre utilisateur (") +
                quotedName(user != nullptr ? user->pw_name : nullptr, owner) +
                QStringLiteral(") : l'enregistrer donnerait votre texte aux droits d'accès "
                               "qu'il lui a choisis, ou la lui prendrait. Elle est laissée telle "
                               "quelle.\nDemandez à cet utilisateur de vous laisser la note, puis "
                               "validez de nouveau.")};
}

QString madePrivate(gid_t group)
{
    const struct group *found = ::getgrgid(group);
    return QStringLiteral(
               "La note est enregistrée, mais pour vous seul (droits 0600) : son groupe (") +
           quotedName(found != nullptr ? found->gr_name : nullptr, group) +
           QStringLiteral(") n'est pas l'un des vôtres, et ses membres auraient pu lire votre "
                          "texte.");
}

SaveResult notConfirmed(int error)
{
    return {false, QStringLiteral("La note est écrite, mais le disque n'a pas confirmé son "
                                  "enregistrement : ") +
                       systemErrorText(error) +
                       QStringLiteral(". Elle pourrait ne pas survivre à une coupure de courant.") +
                       advice(error)};
}

SaveResult creationRefused(bool existing, int error)
{
    if (!existing)
        return unchanged(QStringLiteral("La note ne peut pas être créée dans son dossier"), error);
    return refused(QStringLiteral("Le dossier de la note ne permet pas d'y créer un fichier (") +
                       systemErrorText(error) +
                       QStringLiteral(") : pour ne jamais laisser la note à moitié écrite, le "
                                      "journal écrit d'abord son nouveau texte dans un fichier à "
                                      "côté d'elle. La note est laissée telle quelle."),
                   error);
}

SaveResult placementFailed(const PlacingResult &placement, bool existing)
{
    const QString why = placement.error != 0
                            ? QStringLiteral(" (") + systemErrorText(placement.error) + u')'
                            : QString();
    switch (placement.fate) {
    case Fate::Placed:
        break;
    case Fate::Unconfirmed:
        return notConfirmed(placement.error);
    case Fate::Unverified:
        return refused(
            QStringLiteral("Le nouveau texte a pris la place de la note, mais le journal "
                           "n'a pas pu vérifier que son nom mène bien au fichier qu'il "
                           "vient d'écrire : ") +
                systemErrorText(placement.error) + u'.',
            placement.error);
    case Fate::NotPlaced:
        if (placement.error == EEXIST && !existing)
            return refused(QStringLiteral("Une note de ce jour vient d'être créée par un autre "
                                          "programme ; elle est laissée telle quelle."),
                           EEXIST);
        return unchanged(QStringLiteral("La note ne peut pas prendre son nouveau contenu"),
                         placement.error);
    case Fate::NameRefused:
        return refused(QStringLiteral("Le système de fichiers de ce disque n'accepte pas le nom "
                                      "de la note") +
                           why + QStringLiteral(". Rien n'a été modifié."),
                       placement.error);
    case Fate::Foreign:
        // Either someone put his own file at the save's temporary name, or another program
        // replaced the note at once: the text is not in the note either way.
        return refused(QStringLiteral("Le fichier qui porte maintenant le nom de la note n'est "
                                      "pas celui que le journal vient d'écrire : un autre "
                                      "programme l'a remplacé aussitôt, ou a mis son propre "
                                      "fichier à sa place. Le texte tapé n'est pas dans la note."),
                       placement.error);
    case Fate::KeptAside:
        return refused(QStringLiteral("Le système de fichiers n'a pas pu mettre le nouveau texte "
                                      "sous le nom de la note") +
                           why +
                           QStringLiteral(" ; ce qui porte ce nom peut être incomplet, ou manquer. "
                                          "Le nouveau texte est enregistré en entier dans le "
                                          "fichier caché « ") +
                           CodePage::toText(placement.keptAs) +
                           QStringLiteral(" » du même dossier : renommez-le, ou validez de "
                                          "nouveau."),
                       placement.error);
    case Fate::Waiting:
        return refused(QStringLiteral("Une sauvegarde interrompue a laissé un autre texte de cette "
                                      "note dans le fichier caché « ") +
                           CodePage::toText(placement.keptAs) +
                           QStringLiteral(" » du même dossier, dont le journal a besoin pour "
                                          "écrire la note sans risque ; il ne l'écrase pas. "
                                          "Choisissez de nouveau le jour pour reprendre ce texte, "
                                          "ou supprimez ce fichier. Rien n'a été modifié."),
                       placement.error);
    case Fate::Lost:
        return refused(QStringLiteral("Le système de fichiers a perdu la note en la remplaçant") +
                           why +
                           QStringLiteral(" : ni l'ancienne note ni son nouveau texte ne sont sur "
                                          "le disque."),
                       placement.error);
    }
    return {true, {}};
}

EraseResult eraseRefused(const QString &reason, int error)
{
    QString what = QStringLiteral("\nLa note est toujours là : ");
    switch (error) {
    case EROFS:
        what += QStringLiteral("rendez le disque modifiable, puis effacez de nouveau.");
        break;
    case EACCES:
    case EPERM:
        what += QStringLiteral("demandez le droit de modifier la note et son dossier, puis "
                               "effacez de nouveau.");
        break;
    default:
        what += QStringLiteral("effacez de nouveau plus tard.");
        break;
    }
    return {EraseResult::Status::Failed, reason + what};
}

} // namespace NoteFailure
