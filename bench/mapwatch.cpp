// Starts a program and reports how long its first top-level window took to be mapped, timed
// from the X server's MapNotify seen on the root window, then the program's memory one second
// later. Prints "startup", "rest-rss", "rest-pss" and "rest-faults" lines in the form of
// samples.h, for the side named on the command line:  bench_mapwatch SIDE PROGRAM [ARGUMENTS...]

#include "memoryusage.h"
#include "samples.h"

#include <QElapsedTimer>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

struct ConnectionCloser
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_mapwatch: %s\n", what);
    std::exit(1);
}

// Waits for the MapNotify of a window that is not override-redirect (menus and tooltips are),
// for at most ten seconds.
bool waitForMap(xcb_connection_t *connection)
{
    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool mapped =
                (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
            std::free(event);
            if (mapped)
                return true;
        }
        if (xcb_connection_has_error(connection))
            return false;
        poll(&watched, 1, 100);
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        fail("usage: bench_mapwatch SIDE PROGRAM [ARGUMENTS...]");
    int screenNumber = 0;
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get()))
        fail("cannot connect to the X server");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the listener is in place before the program starts.
    if (xcb_generic_error_t *error = xcb_request_check(
            connection.get(),
            xcb_change_window_attributes_checked(connection.get(), screens.data->root,
                                                 XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        fail("cannot listen on the root window");
    }

    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[2], nullptr, nullptr, &argv[2], environ) != 0)
        fail("cannot start the program");
    const bool mapped = waitForMap(connection.get());
    const double startup = Milliseconds(timer);
    if (mapped) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const MemoryUsage usage = memoryUsageOf(pid);
        printFigure("startup", argv[1], startup);
        printFigure("rest-rss", argv[1], usage.rss);
        printFigure("rest-pss", argv[1], usage.pss);
        printFigure("rest-faults", argv[1], usage.pageFaults);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (!mapped)
        fail("the program mapped no window");
    return 0;
}
