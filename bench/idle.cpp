// CPU time at rest, the focus in the box, for a note of one 10 MB line without a break: the
// diary's text box against a bare QPlainTextEdit holding the same text, each in a process of its
// own (the box sets the application's cursor flash time).  bench_idle orvane|floor

#include "samples.h"
#include "textbox.h"

#include <QApplication>
#include <QTest>

#include <ctime>

namespace {

constexpr int RestMilliseconds = 10'000;

double processCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The CPU the process spends while the box sits shown and focused, after it settled.
double cpuAtRest(QPlainTextEdit &box)
{
    box.show();
    box.activateWindow();
    box.setFocus();
    if (!QTest::qWaitForWindowActive(&box))
        return -1;
    QTest::qWait(1000);
    const double start = processCpuMilliseconds();
    QTest::qWait(RestMilliseconds);
    const double spent = processCpuMilliseconds() - start;
    return spent;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString words = QStringLiteral("le petit chat dort sur la table et rêve de souris ");
    QString line;
    line.reserve(10'000'000 + words.size());
    while (line.size() < 10'000'000)
        line += words;

    const bool orvane = qstrcmp(argv[1], "orvane") == 0;
    TextBox box;
    QPlainTextEdit bare;
    QPlainTextEdit &shown = orvane ? box : bare;
    if (orvane) {
        box.putText(line);
    } else {
        bare.setLineWrapMode(QPlainTextEdit::NoWrap);
        bare.setPlainText(line);
    }
    shown.resize(360, 120);
    printFigure("rest-10MB-line", orvane ? "orvane" : "floor", cpuAtRest(shown));
    return 0;
}
