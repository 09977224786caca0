#pragma once

// Whether the user wants the spelling of the box checked: the diary's one setting, kept across
// starts where the desktop keeps its programs' settings ($XDG_CONFIG_HOME, ~/.config), in the
// file named after the application (~/.config/io.github.orvane.orvane.conf). Checked unless
// the user turned it off.
bool spellingWanted();
// False when the setting could not be written: it then holds until the diary ends.
bool setSpellingWanted(bool wanted);
