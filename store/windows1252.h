#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Windows-1252, the ANSI code page of French Windows systems: every byte is one character. The
// five bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters
// of the same number, as Windows' own conversion gives them, so that every byte string is text
// and comes back from it whole.
namespace Windows1252 {

QString toText(QByteArrayView bytes);
// Nothing when a character of text has no byte in the code page (an emoji, a Greek letter).
std::optional<QByteArray> toBytes(QStringView text);

} // namespace Windows1252
