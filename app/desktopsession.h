#pragma once

#include <QByteArray>

#include <memory>

class QApplication;
class QProcessEnvironment;

// Whether env names a desktop that Qt can open the window on: an X display, a Wayland
// display or socket, or a platform chosen by hand (QT_QPA_PLATFORM). Which of them serves,
// where several are named, is Qt's own choice.
bool desktopNamed(const QProcessEnvironment &env);

// The French sentence for standard error when Qt can open no desktop: that none is named in
// env, or what env names (each variable with its value) when none of it could be opened.
QByteArray noDesktopMessage(const QProcessEnvironment &env);

// Makes the application object, which opens the desktop. Where no desktop is named, says so
// and gives nothing. Where Qt can open none of those named (a stale DISPLAY in tmux or over
// ssh, a dead Wayland socket), it would abort with an English message and a core dump, as if
// the diary had crashed: instead the program says so, then what Qt said, and ends with status
// 1. What Qt says while it opens the desktop is said once it is open.
std::unique_ptr<QApplication> openApplication(int &argc, char **argv);
