#pragma once

#include <QString>

// What a system error means, said to the user in French: "le disque est plein" for ENOSPC. The
// errors a diary meets are worded here; any other takes the system's own text.
QString systemErrorText(int error);
