#pragma once

#include <QString>

// Apart from the other file helpers, so that only the suites that use it link the folder's watch.
namespace TestFiles {

// A folder of the system's on a file system that FolderWatch watches: the temporary folder, else
// /dev/shm; empty where neither is.
QString watchedBase();

} // namespace TestFiles
