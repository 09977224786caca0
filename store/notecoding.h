#pragma once

// How a note's text is kept in its file. A new note is UTF-8; notes written on a French Windows
// system are in its ANSI code page, Windows-1252, and stay in it while it can hold their text.
// The window keeps the coding of the note it shows, as it keeps its stamp, and hands it back to
// the save.
enum class NoteCoding { Utf8, Windows1252 };
