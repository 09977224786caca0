#pragma once

#include <QString>

class Messenger;

// The whole content of the file at path as text, every byte of it (see CodePage). When the file
// cannot be read, warns once through messenger with "Impossible de lire le fichier " and the
// path, and returns empty text.
QString ReadFileText(const QString &path, Messenger &messenger);
