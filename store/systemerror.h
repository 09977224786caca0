#pragma once

#include <QString>

// What a system error means, said to the user in French: "le disque est plein" for ENOSPC. The
// errors a diary meets are worded here; any other is said plainly, the system's own words
// following in brackets.
QString systemErrorText(int error);
