#pragma once

#include <QByteArray>
#include <QString>

// The code page of note files and their names: UTF-8, with every byte that is not part of a
// valid UTF-8 sequence carried in the text as the lone surrogate U+DC80 + (byte - 0x80).
// No valid text holds a lone surrogate and no keyboard types one, so an escaped byte cannot be
// mistaken for a character, and toBytes(toText(b)) == b for every byte string b.
namespace CodePage {

QString toText(QByteArrayView bytes);
QByteArray toBytes(QStringView text);

} // namespace CodePage
