#include "systemwords.h"

#include <cerrno>
#include <cstring>

namespace DiaryWords {

QString systemError(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("le disque est plein");
    case EDQUOT:
        return QStringLiteral("votre quota d'espace disque est atteint");
    case EFBIG:
        return QStringLiteral("le fichier dépasse la taille permise");
    case EACCES:
    case EPERM:
        return QStringLiteral("l'accès est refusé");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case EIO:
        return QStringLiteral("erreur de lecture ou d'écriture sur le disque");
    case ENOENT:
        return QStringLiteral("le fichier ou le dossier n'existe pas");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case ENAMETOOLONG:
        return QStringLiteral("le chemin est trop long");
    case ELOOP:
        return QStringLiteral("le chemin passe par trop de liens symboliques");
    case ENOMEM:
        return QStringLiteral("la mémoire manque");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers sont ouverts");
    case ENOSYS:
    case EOPNOTSUPP:
        return QStringLiteral("le système de fichiers ne le permet pas");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("le fichier est occupé");
    case EXDEV:
        return QStringLiteral("le fichier est sur un autre disque");
    case ENOTCONN:
    case ENODEV:
    case ENXIO:
    case ESHUTDOWN:
        return QStringLiteral("le disque n'est plus joignable (retiré ou déconnecté)");
    case ESTALE:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ECONNABORTED:
    case ECONNRESET:
        return QStringLiteral("le dossier réseau ne répond plus");
    case EINTR:
        return QStringLiteral("l'opération a été interrompue");
    case EAGAIN:
        return QStringLiteral("le système est momentanément occupé");
    case EEXIST:
        return QStringLiteral("un fichier de ce nom existe déjà");
    case EILSEQ:
        return QStringLiteral("le système de fichiers n'accepte pas ce nom");
    default:
        // Plain words first; the system's own, which may be in English or terse, after them.
        return QStringLiteral("le système a refusé l'opération (") +
               QString::fromLocal8Bit(std::strerror(error)) + u')';
    }
}

QString failedBecause(const QString &what, int error)
{
    return what + QStringLiteral(" : ") + systemError(error) + u'.';
}

QString causeInBrackets(int error)
{
    return error != 0 ? QStringLiteral(" (") + systemError(error) + u')' : QString();
}

} // namespace DiaryWords
