#include "readwords.h"

#include "frenchdate.h"
#include "systemwords.h"

namespace {

QString programFolderLost(const QString &why)
{
    return QStringLiteral("Le dossier du programme est introuvable (") + why + QStringLiteral(").");
}

} // namespace

namespace DiaryWords {

QString readWarning(const QString &path)
{
    return QStringLiteral("Impossible de lire le fichier ") + path;
}

QString readAgain(const QString &problem)
{
    return problem + QStringLiteral(" Choisissez de nouveau le jour pour la relire.");
}

QString noteNotRead(int error)
{
    return readAgain(failedBecause(QStringLiteral("La note ne peut pas être lue"), error));
}

QString notRegularFile()
{
    return QStringLiteral("Ce nom est pris par autre chose qu'un fichier ordinaire.");
}

QString tooLargeToShow(const QString &limits)
{
    return QStringLiteral("Elle est trop grande pour être affichée : une note peut faire ") +
           limits +
           QStringLiteral(". Ouvrez-la avec un autre programme pour la raccourcir ou la partager "
                          "en plusieurs notes.");
}

QString noMemoryToShow()
{
    return QStringLiteral("La mémoire manque pour l'afficher. Fermez d'autres programmes, puis "
                          "choisissez de nouveau le jour.");
}

QString keepsChanging()
{
    return readAgain(QStringLiteral("Un autre programme ne cesse de la modifier."));
}

QString foreignLink()
{
    return QStringLiteral("Le nom de la note est un lien symbolique posé par un autre utilisateur "
                          "; le journal ne le suit pas, et rien n'a été touché.");
}

QString lookFailed(int error)
{
    return failedBecause(QStringLiteral("Le journal ne peut pas voir s'il y a une note à ce nom"),
                         error);
}

QString noteLimits(qint64 maximumMebibytes, qint64 mostLines, double mostMebibytesOnOneLine)
{
    return QStringLiteral("au plus %1 Mio, et moins pour une note de nombreuses lignes (au plus "
                          "%2 lignes) ou de très longues lignes (au plus %3 Mio sur une seule "
                          "ligne, moins encore de tabulations ou de caractères de contrôle)")
        .arg(maximumMebibytes)
        .arg(frenchLocale().toString(mostLines))
        .arg(frenchLocale().toString(mostMebibytesOnOneLine, 'f', 1));
}

QString savedFileTooLarge()
{
    return QStringLiteral("Ce fichier est trop grand pour être affiché ; ouvrez-le avec un autre "
                          "programme.");
}

QString savedFileNotRead(int error)
{
    return failedBecause(QStringLiteral("Ce fichier ne peut pas être lu"), error);
}

QString savedFileUnseen(int error)
{
    return systemError(error) + u'.';
}

QString programFolderNotFound(int error)
{
    return programFolderLost(systemError(error));
}

QString programFolderMoved()
{
    return programFolderLost(
        QStringLiteral("il a été déplacé ou supprimé pendant que le journal était ouvert"));
}

} // namespace DiaryWords
