// Talks to a program's windows the way a window manager does, for the end-to-end tests and the start-up
// benchmark:
//   wmtool close WINDOW                 asks the window to close (WM_DELETE_WINDOW); it decides itself
//   wmtool ping WINDOW [TIMEOUT_MS]     waits until the window's event loop answers a _NET_WM_PING
//   wmtool startup TITLE TIMEOUT_MS -- PROGRAM [ARGS...]
//        starts PROGRAM, waits until a window titled TITLE is mapped and then answers a ping (shown and
//        idle), reads the process's peak resident set and processor time, closes the window and waits for
//        the exit; prints "shown_ms=.. idle_ms=.. peak_rss_kb=.. cpu_ms=.. exit=.."
//   wmtool settle TITLE TIMEOUT_MS -- PROGRAM [ARGS...]
//        as startup, for programs that go on working after their window is shown (loading a file) and may
//        answer pings meanwhile: the window may take its title later, and "idle" is the moment the
//        process last used processor time before a quiet spell, once a ping is answered too
// A ping is answered by the program's GUI thread only once it has handled every event before it, so after
// a ping everything sent to the window earlier has been processed.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <X11/Xlib.h>
#include <dirent.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int defaultTimeoutMs = 10000;
constexpr int exitWaitMs = 10000;
constexpr int reapIntervalMs = 5;

// Windows may vanish between an event and our question about them; that is no error here.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Connection
{
public:
    Connection()
        : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            return;
        XSetErrorHandler(ignoreXErrors);
        root_ = DefaultRootWindow(display_);
        // Map events of top-level windows, and the answers to pings, which come back to the root window
        // (some toolkits address them to structure, others to substructure listeners).
        XSelectInput(display_, root_, StructureNotifyMask | SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~Connection()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return display_ != nullptr; }
    int fd() const { return ConnectionNumber(display_); }

    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    bool supports(Window window, Atom protocol)
    {
        Atom* protocols = nullptr;
        int count = 0;
        bool found = false;
        if (XGetWMProtocols(display_, window, &protocols, &count)) {
            for (int i = 0; i < count; ++i)
                found = found || protocols[i] == protocol;
            XFree(protocols);
        }
        return found;
    }

    void sendProtocol(Window window, Atom protocol, long token)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(protocol);
        event.xclient.data.l[1] = token;
        event.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

    // The next event, or nothing when the deadline passes first.
    std::optional<XEvent> next(Clock::time_point deadline)
    {
        while (XPending(display_) == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd p {fd(), POLLIN, 0};
            poll(&p, 1, static_cast<int>(left.count()));
        }
        XEvent event;
        XNextEvent(display_, &event);
        return event;
    }

    // Property changes of the window, so that a later title is seen.
    void watchProperties(Window window) { XSelectInput(display_, window, PropertyChangeMask); }

    std::string title(Window window)
    {
        char* name = nullptr;
        std::string result;
        if (XFetchName(display_, window, &name) && name) {
            result = name;
            XFree(name);
        }
        return result;
    }

private:
    Display* display_ = nullptr;
    Window root_ = 0;
};

bool waitForPong(Connection& x, Window window, long token, Clock::time_point deadline)
{
    const Atom protocols = x.atom("WM_PROTOCOLS");
    const Atom ping = x.atom("_NET_WM_PING");
    while (auto event = x.next(deadline)) {
        const XClientMessageEvent& m = event->xclient;
        if (event->type == ClientMessage && m.message_type == protocols
            && static_cast<Atom>(m.data.l[0]) == ping && m.data.l[1] == token
            && static_cast<Window>(m.data.l[2]) == window)
            return true;
    }
    return false;
}

bool ping(Connection& x, Window window, int timeoutMs)
{
    const Atom protocol = x.atom("_NET_WM_PING");
    if (!x.supports(window, protocol)) {
        std::fprintf(stderr, "wmtool: window 0x%lx does not answer pings\n", window);
        return false;
    }
    const long token = static_cast<long>(getpid());
    x.sendProtocol(window, protocol, token);
    return waitForPong(x, window, token, Clock::now() + std::chrono::milliseconds(timeoutMs));
}

bool askToClose(Connection& x, Window window)
{
    const Atom protocol = x.atom("WM_DELETE_WINDOW");
    if (!x.supports(window, protocol)) {
        std::fprintf(stderr, "wmtool: window 0x%lx does not take WM_DELETE_WINDOW\n", window);
        return false;
    }
    x.sendProtocol(window, protocol, CurrentTime);
    return true;
}

long peakRssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            break;
        }
        status.ignore(4096, '\n');
    }
    return value;
}

// The processor time the process has used so far, every thread's, from the scheduler's nanosecond
// counts (the ticks of /proc/PID/stat are too coarse for a start of a few hundred milliseconds).
double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    double ns = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        double runNs = 0;
        if (schedstat >> runNs)
            ns += runNs;
    }
    closedir(dir);
    return ns / 1e6;
}

// The exit status, or -1 when the process is still running at the deadline (it is killed then).
int reap(pid_t pid, Clock::time_point deadline)
{
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(reapIntervalMs * 1000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

pid_t launch(Connection& x, char** program)
{
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(x.fd());
        execvp(program[0], program);
        _exit(127);
    }
    return pid;
}

// The window titled `title`, mapped with that title or given it later; nothing when the deadline passes.
std::optional<Window> waitForWindow(Connection& x, const std::string& title, Clock::time_point deadline)
{
    const Atom wmName = x.atom("WM_NAME");
    const Atom netWmName = x.atom("_NET_WM_NAME");
    while (const auto event = x.next(deadline)) {
        if (event->type == MapNotify) {
            x.watchProperties(event->xmap.window);
            if (x.title(event->xmap.window) == title)
                return event->xmap.window;
        } else if (event->type == PropertyNotify
            && (event->xproperty.atom == wmName || event->xproperty.atom == netWmName)
            && x.title(event->xproperty.window) == title) {
            return event->xproperty.window;
        }
    }
    return std::nullopt;
}

int giveUp(pid_t pid, const char* why, const std::string& title)
{
    std::fprintf(stderr, why, title.c_str());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
}

// Closes the window as a user would, then prints the figures and the exit status.
int finish(Connection& x, pid_t pid, Window window, double shownMs, double idleMs)
{
    const long rss = peakRssKb(pid);
    const double cpu = cpuMs(pid);
    askToClose(x, window);
    const int exitStatus = reap(pid, Clock::now() + std::chrono::milliseconds(exitWaitMs));
    std::printf("shown_ms=%.1f idle_ms=%.1f peak_rss_kb=%ld cpu_ms=%.1f exit=%d\n", shownMs, idleMs, rss, cpu,
        exitStatus);
    return exitStatus == 0 ? 0 : 1;
}

int startup(Connection& x, const std::string& title, int timeoutMs, char** program)
{
    const auto start = Clock::now();
    const pid_t pid = launch(x, program);
    const auto window = waitForWindow(x, title, start + std::chrono::milliseconds(timeoutMs));
    if (!window)
        return giveUp(pid, "wmtool: no window \"%s\" appeared\n", title);
    const double shownMs = msSince(start);
    if (!ping(x, *window, timeoutMs))
        return giveUp(pid, "wmtool: the window \"%s\" did not answer\n", title);
    return finish(x, pid, *window, shownMs, msSince(start));
}

// User plus system time of the process, in clock ticks.
long processorTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold blanks.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            user = std::atol(field.c_str());
        if (index == 15) {
            system = std::atol(field.c_str());
            break;
        }
    }
    return user + system;
}

int settle(Connection& x, const std::string& title, int timeoutMs, char** program)
{
    constexpr auto sampling = std::chrono::milliseconds(5);
    constexpr auto quiet = std::chrono::milliseconds(300);
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    const pid_t pid = launch(x, program);
    const auto window = waitForWindow(x, title, deadline);
    if (!window)
        return giveUp(pid, "wmtool: no window \"%s\" appeared\n", title);
    const double shownMs = msSince(start);
    long ticks = processorTicks(pid);
    auto lastBusy = Clock::now();
    while (Clock::now() - lastBusy < quiet) {
        if (Clock::now() >= deadline)
            return giveUp(pid, "wmtool: the program with the window \"%s\" did not settle\n", title);
        std::this_thread::sleep_for(sampling);
        if (const long now = processorTicks(pid); now != ticks) {
            ticks = now;
            lastBusy = Clock::now();
        }
    }
    if (!ping(x, *window, timeoutMs))
        return giveUp(pid, "wmtool: the window \"%s\" did not answer\n", title);
    const double idleMs = std::chrono::duration<double, std::milli>(lastBusy - start).count();
    return finish(x, pid, *window, shownMs, std::max(shownMs, idleMs));
}

int usage()
{
    std::fprintf(stderr,
        "usage: wmtool close WINDOW\n"
        "       wmtool ping WINDOW [TIMEOUT_MS]\n"
        "       wmtool startup TITLE TIMEOUT_MS -- PROGRAM [ARGS...]\n"
        "       wmtool settle TITLE TIMEOUT_MS -- PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    Connection x;
    if (!x.ok()) {
        std::fprintf(stderr, "wmtool: cannot open the display\n");
        return 2;
    }
    const std::string command = argv[1];
    if (command == "startup" || command == "settle") {
        if (argc < 6 || std::strcmp(argv[4], "--") != 0)
            return usage();
        return (command == "startup" ? startup : settle)(x, argv[2], std::atoi(argv[3]), argv + 5);
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    if (command == "close")
        return askToClose(x, window) ? 0 : 1;
    if (command == "ping")
        return ping(x, window, argc > 3 ? std::atoi(argv[3]) : defaultTimeoutMs) ? 0 : 1;
    return usage();
}
