#pragma once

// What the diary leaves until its first window has painted for the first time (the diary's own
// window, or a warning shown before it), so that none of it delays the first picture: the
// application's icon, whose large sizes are rendered from its drawing, then the heap that
// start-up used and freed, given back to the system. Call once, before any window is shown; the
// work runs from the event loop just after that paint.
void finishStartUpAfterFirstPaint();
