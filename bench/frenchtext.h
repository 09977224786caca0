#pragma once

#include <QByteArray>

// A diary's worth of French prose as UTF-8: accented words, no-break spaces before « : ; ! ? »
// and inside guillemets, lines of 40 to 90 characters ended by CR LF, now and then an empty
// line. The same size always gives the same bytes; the result ends with CR LF and is at most
// size bytes long, short of it by less than one line.
QByteArray frenchText(qsizetype size);

// Bytes drawn uniformly at random from a fixed seed: mostly invalid UTF-8.
QByteArray randomBytes(qsizetype size);
