#include "frenchtext.h"

#include <QRandomGenerator>

#include <array>

namespace {

constexpr std::array Words = {
    "aujourd'hui", "été",      "élève",  "fenêtre", "forêt",     "château", "garçon",  "cœur",
    "déjà",        "où",       "très",   "à",       "la",        "le",      "les",     "une",
    "un",          "de",       "et",     "mère",    "frère",     "sœur",    "noël",    "naïf",
    "marché",      "café",     "thé",    "pâtes",   "crème",     "brûlée",  "soirée",  "matinée",
    "j'ai",        "nous",     "avons",  "mangé",   "promené",   "lu",      "écrit",   "rêvé",
    "pluie",       "neige",    "soleil", "hiver",   "printemps", "août",    "février", "décembre",
    "Hélène",      "François", "Zoé",    "Loïc",    "Gaëlle",    "Noémie",  "Agnès",   "Jérôme",
};

constexpr std::array Closings = {".", ",", "\u00a0!", "\u00a0?", "\u00a0;", "\u00a0:", "…"};

} // namespace

QByteArray frenchText(qsizetype size)
{
    QRandomGenerator random(20261224);
    QByteArray text;
    text.reserve(size + 200);
    QByteArray line;
    while (text.size() < size) {
        line.clear();
        const qsizetype length = 40 + random.bounded(51);
        if (random.bounded(12) == 0)
            line.append("«\u00a0");
        while (line.size() < length) {
            if (!line.isEmpty() && !line.endsWith("\u00a0"))
                line.append(' ');
            line.append(Words[random.bounded(int(Words.size()))]);
            if (random.bounded(5) == 0)
                line.append(Closings[random.bounded(int(Closings.size()))]);
        }
        if (line.startsWith("«"))
            line.append("\u00a0»");
        line.append("\r\n");
        if (random.bounded(8) == 0)
            line.append("\r\n");
        if (text.size() + line.size() > size)
            break;
        text.append(line);
    }
    return text;
}

QByteArray randomBytes(qsizetype size)
{
    QRandomGenerator random(65534);
    QByteArray bytes(size, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    for (qsizetype i = size / 4 * 4; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}
