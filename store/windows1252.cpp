#include "windows1252.h"

#include <algorithm>
#include <iterator>

namespace {

// The characters of bytes 0x80 to 0x9F; from 0xA0 on, a byte is the character of its number.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr bool isUndefined(char16_t unit)
{
    return unit == 0x81 || unit == 0x8D || unit == 0x8F || unit == 0x90 || unit == 0x9D;
}

} // namespace

namespace Windows1252 {

QString toText(QByteArrayView bytes)
{
    // Latin-1 is Windows-1252 but for 0x80-0x9F, and Qt widens it fastest.
    QString text = QString::fromLatin1(bytes);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    for (char16_t *c = begin; c != begin + text.size(); ++c) {
        if (*c >= 0x80 && *c < 0xA0)
            *c = High[*c - 0x80];
    }
    return text;
}

std::optional<QByteArray> toBytes(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF) || isUndefined(unit)) {
            *out++ = char(unit);
            continue;
        }
        const char16_t *found = std::find(std::begin(High), std::end(High), unit);
        if (found == std::end(High))
            return std::nullopt;
        *out++ = char(0x80 + (found - std::begin(High)));
    }
    return bytes;
}

} // namespace Windows1252
