#pragma once

#include <QElapsedTimer>

#include <functional>

// One timing per line on standard output, "row<TAB>side<TAB>milliseconds", for bench/run to
// gather. Each round runs the diary's side, then the floor's, so that both meet the same noise.
// A side does its own untimed setup and returns the milliseconds of the work it timed.
void compareSides(const char *row, int rounds, const std::function<double()> &orvane,
                  const std::function<double()> &floor);

// Milliseconds since timer was started.
double Milliseconds(const QElapsedTimer &timer);

// Prints one figure that is not a time, in the same form.
void printFigure(const char *row, const char *side, double value);
