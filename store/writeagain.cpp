#include "writeagain.h"

#include "filewriting.h"
#include "newcontent.h"

#include <cerrno>

using Fate = PlacingResult::Fate;

PlacingResult writeAgain(const NewContent &content, const QByteArray &name, int error)
{
    if (writeNewFile(content.folder, name, content.bytes, content.mode) == 0)
        return {Fate::Placed, 0, {}};
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray aside = temporaryName();
        const int failure = writeNewFile(content.folder, aside, content.bytes, content.mode);
        if (failure == 0)
            return {Fate::KeptAside, error, aside};
        if (failure != EEXIST)
            break;
    }
    return {Fate::Lost, error, {}};
}
