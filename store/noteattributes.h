#pragma once

#include <sys/types.h>

// Whether group is one of the user's: his own group or one he belongs to.
bool isUsersGroup(gid_t group);

// Gives file the access list and the extended attributes of note, both open descriptors (note may
// be opened with O_PATH, so that a note its user may not read still gives its access list). The
// user's attributes (user.*), root's (trusted.*) and the access list (system.posix_acl_access)
// are copied, the access list only when withAccessList; the system's own (security.*: labels,
// capabilities) are the system's to set on a new file. Answers 0, or the errno of the first
// attribute that could not be read or given.
int copyNoteAttributes(int note, int file, bool withAccessList);
