#pragma once

#include <QByteArray>

// Reads the whole file called name in the folder open at folder, without following a link,
// into bytes: 0, EFBIG when it holds more than limit bytes, or the errno of the failure. A FIFO
// or a device there is refused (EINVAL) without waiting on it.
int readWholeFile(int folder, const QByteArray &name, qint64 limit, QByteArray *bytes);
