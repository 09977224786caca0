#pragma once

class QProcessEnvironment;

// Whether env names a desktop that Qt can open the window on: an X display, a Wayland
// display or socket, or a platform chosen by hand (QT_QPA_PLATFORM). Which of them serves,
// where several are named, is Qt's own choice.
bool desktopNamed(const QProcessEnvironment &env);

// The French sentence for standard error when no desktop is named.
const char *noDesktopMessage();
