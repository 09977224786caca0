#include "samples.h"

#include <cstdio>

void printFigure(const char *row, const char *side, double value)
{
    std::printf("%s\t%s\t%.6f\n", row, side, value);
    std::fflush(stdout);
}

double Milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void compareSides(const char *row, int rounds, const std::function<double()> &orvane,
                  const std::function<double()> &floor)
{
    // One round of each first, untimed, to fill the caches.
    orvane();
    floor();
    for (int i = 0; i < rounds; ++i) {
        printFigure(row, "orvane", orvane());
        printFigure(row, "floor", floor());
    }
}
