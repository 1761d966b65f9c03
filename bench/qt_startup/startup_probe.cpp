// startup_probe: runs a program on the X display in $DISPLAY and prints, on one line, the time from
// its exec to the mapping of its first top-level window and to the first frame in which that
// window is drawn whole, and its peak resident set size.
//
//   startup_probe [--timeout-ms N] [--settle-ms N] [--quiet-ms N] [--stop-at-frame K]
//                 [--stop-at-map] [--idle-ms N [--idle-after-ms N]] [--] PROGRAM [ARGUMENTS...]
//   -> startup_ms=12.345 first_frame_ms=20.123 frame=2 frames=3 peak_rss_kb=45678 cpu_ms=20.000
//      cpu_frame_ms=25.000
//
// cpu_ms and cpu_frame_ms are the CPU time the program (all its threads) had used at the map and
// at the first whole frame: the work of starting up, which other load on the machine stretches
// less than the wall time.
//
// With no window manager running, a client's top-level window is a child of the root window, so
// watching the root's substructure sees it created and mapped without any help from the program.
// The window's contents are watched with the DAMAGE extension from its creation on, so no drawing
// escapes. After each burst of damage the probe reads the window's pixels (a "frame"). Once the
// window has been left alone for `quiet` milliseconds (150) after a frame, or `settle`
// milliseconds (1000) after the map, whichever comes first, its pixels are the window as the
// program draws it; the first frame with exactly those pixels is the first whole frame, and its
// time is when the probe heard of the last damage before reading it (or the end of the read, if
// more damage came in meanwhile: the pixels read may hold that drawing too). A frame drawn before
// the controls are (a background, half the controls) differs from the settled one and never counts.
// The caret's first blink, half a second after the focus comes, is the one later change the
// quiet time must not reach: if it does, no frame matches and the run fails (exit status 4).
//
// --idle-ms N leaves the program alone once its window has settled, and adds the CPU time it used
// over N milliseconds, idle_cpu_ms (with idle_ms=N): what the program costs while nobody plays,
// its caret's blinking included. --idle-after-ms N starts those N milliseconds that much later
// (0), so that what a program still does in its first seconds is left out. The probe reads
// nothing in that time.
//
// --stop-at-frame K ends the program at its K-th frame instead (for counting instructions under
// valgrind, where frames cannot be compared as they come): the first whole frame's number K comes
// from timed runs. --stop-at-map ends it at the map, and the line has no frame's fields.
//
// The program is then ended with SIGTERM, with whatever it started, and reaped with wait4, whose
// rusage holds the peak RSS. Exit status: 0 measured, 1 usage or setup error, 2 no window in time,
// 3 the program exited before mapping a window, 4 no frame matched the last one, 5 the program
// exited while idle.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <signal.h> // NOLINT(modernize-deprecated-headers): POSIX declares kill() here
#include <string_view>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h> // NOLINT(modernize-deprecated-headers): POSIX declares clock_gettime() here
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Nanoseconds = std::int64_t;

Nanoseconds monotonic_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Nanoseconds{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

double to_milliseconds(Nanoseconds duration) {
    return static_cast<double>(duration) / 1e6;
}

// CPU time used so far by process `pid`, or -1 if the system does not tell.
Nanoseconds cpu_time_of(pid_t pid) {
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
        return -1;
    }
    return Nanoseconds{used.tv_sec} * 1'000'000'000 + used.tv_nsec;
}

[[noreturn]] void usage() {
    (void)std::fputs(
        "usage: startup_probe [--timeout-ms N] [--settle-ms N] [--quiet-ms N] [--stop-at-frame K] "
        "[--stop-at-map] [--idle-ms N [--idle-after-ms N]] [--] PROGRAM [ARGS...]\n",
        stderr);
    std::exit(1);
}

int parse_milliseconds(const char* text) {
    int value = 0;
    const std::string_view view{text};
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc{} || end != view.data() + view.size() || value < 0) {
        usage();
    }
    return value;
}

// A pidfd lets one poll() wait for both the X connection and the child's exit.
int open_pidfd(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// Waits until `fd` is readable or `deadline` passes; false on timeout.
bool wait_readable(int fd, Nanoseconds deadline) {
    for (;;) {
        const Nanoseconds left = deadline - monotonic_now();
        if (left <= 0) {
            return false;
        }
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, static_cast<int>((left + 999'999) / 1'000'000));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// Ends the child and whatever it started (politely first) and reaps the child.
int end_and_reap(pid_t pid, int pidfd, rusage& usage) {
    kill(-pid, SIGTERM);
    if (!wait_readable(pidfd, monotonic_now() + 5'000'000'000)) {
        kill(-pid, SIGKILL);
    }
    int status = 0;
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    return status;
}

// The window's pixels as they are now, or nothing when they cannot be read.
std::optional<std::vector<unsigned long>> pixels_of(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return std::nullopt;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    std::vector<unsigned long> pixels;
    pixels.reserve(static_cast<std::size_t>(attributes.width) *
                   static_cast<std::size_t>(attributes.height));
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            pixels.push_back(XGetPixel(image, x, y));
        }
    }
    XDestroyImage(image);
    return pixels;
}

struct Frame {
    Nanoseconds heard_at = 0; // the last damage the probe had heard of when it read the pixels
    Nanoseconds cpu = -1;
    std::optional<std::vector<unsigned long>> pixels;
};

// A window's read pixels fail while the window is in flux (an X error, not fatal here).
int ignore_x_error(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    int timeout_ms = 10'000;
    int settle_ms = 1000;
    int quiet_ms = 150;
    int stop_at_frame = 0;
    int idle_ms = 0;
    int idle_after_ms = 0;
    bool stop_at_map = false;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string_view option{argv[first]};
        if (option == "--") {
            ++first;
            break;
        }
        if (option.size() < 2 || !option.starts_with("--")) {
            break;
        }
        if (option == "--stop-at-map") {
            stop_at_map = true;
            continue;
        }
        if (first + 1 >= argc) {
            usage();
        }
        if (option == "--timeout-ms") {
            timeout_ms = parse_milliseconds(argv[++first]);
        } else if (option == "--settle-ms") {
            settle_ms = parse_milliseconds(argv[++first]);
        } else if (option == "--quiet-ms") {
            quiet_ms = parse_milliseconds(argv[++first]);
        } else if (option == "--stop-at-frame") {
            stop_at_frame = parse_milliseconds(argv[++first]);
        } else if (option == "--idle-ms") {
            idle_ms = parse_milliseconds(argv[++first]);
        } else if (option == "--idle-after-ms") {
            idle_after_ms = parse_milliseconds(argv[++first]);
        } else {
            usage();
        }
    }
    if (first >= argc) {
        usage();
    }
    char* const* const command = argv + first;

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        (void)std::fputs("startup_probe: cannot open the display in $DISPLAY\n", stderr);
        return 1;
    }
    int damage_event = 0;
    int damage_error = 0;
    if (XDamageQueryExtension(display, &damage_event, &damage_error) == 0) {
        (void)std::fputs("startup_probe: the display has no DAMAGE extension\n", stderr);
        return 1;
    }
    XSetErrorHandler(ignore_x_error);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False); // watching before the program can map anything
    const int x_fd = ConnectionNumber(display);
    fcntl(x_fd, F_SETFD, FD_CLOEXEC);

    // The child stamps the time itself, right before exec, in memory shared with us; a close-on-
    // exec pipe tells us that exec happened (it closes) or failed (errno comes through it).
    void* const shared = mmap(nullptr, sizeof(Nanoseconds), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    int exec_pipe[2];
    if (shared == MAP_FAILED || pipe2(exec_pipe, O_CLOEXEC) != 0) {
        std::perror("startup_probe: setup");
        return 1;
    }
    auto* const exec_time = static_cast<volatile Nanoseconds*>(shared);

    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("startup_probe: fork");
        return 1;
    }
    if (pid == 0) {
        setpgid(0, 0); // a group of its own, so that ending it ends any helper it starts
        dup2(STDERR_FILENO, STDOUT_FILENO); // our stdout carries only the result line
        *exec_time = monotonic_now();
        execvp(command[0], command);
        const int error = errno;
        [[maybe_unused]] const auto written = write(exec_pipe[1], &error, sizeof error);
        _exit(127);
    }
    close(exec_pipe[1]);
    int exec_error = 0;
    ssize_t got = 0;
    while ((got = read(exec_pipe[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
    }
    close(exec_pipe[0]);
    if (got > 0) {
        waitpid(pid, nullptr, 0);
        (void)std::fprintf(stderr, "startup_probe: cannot run %s: %s\n", command[0],
                           std::strerror(exec_error));
        return 1;
    }
    const int pidfd = open_pidfd(pid);
    if (pidfd < 0) {
        std::perror("startup_probe: pidfd_open");
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }

    // Only windows created after the start count: an old window being mapped again is not ours.
    // Each gets its damage watched from its creation on, before anything can be drawn in it.
    std::set<Window> created;
    Window mapped = None;
    Nanoseconds mapped_at = 0;
    Nanoseconds cpu_at_map = -1;
    std::vector<Frame> frames;
    bool exited = false;
    const Nanoseconds deadline = *exec_time + Nanoseconds{timeout_ms} * 1'000'000;
    Nanoseconds settled_at = deadline;
    Nanoseconds settle_cap = deadline;
    bool stopped = false;
    for (;;) {
        bool damaged = false;
        Nanoseconds heard_at = 0;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            const Nanoseconds now = monotonic_now();
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                created.insert(event.xcreatewindow.window);
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (event.type == MapNotify && event.xmap.event == root &&
                       event.xmap.override_redirect == False && mapped == None &&
                       created.contains(event.xmap.window)) {
                mapped = event.xmap.window;
                mapped_at = now;
                cpu_at_map = cpu_time_of(pid);
                settle_cap = now + Nanoseconds{settle_ms} * 1'000'000;
                settled_at = settle_cap;
                if (stop_at_map) {
                    stopped = true;
                    break;
                }
            } else if (event.type == damage_event + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                XDamageSubtract(display, damage.damage, None, None);
                if (damage.drawable == mapped) {
                    damaged = true;
                    heard_at = now;
                }
            }
        }
        if (stopped) {
            break;
        }
        if (damaged) {
            Frame& frame = frames.emplace_back();
            frame.heard_at = heard_at;
            frame.cpu = cpu_time_of(pid);
            if (stop_at_frame > 0 && std::cmp_greater_equal(frames.size(), stop_at_frame)) {
                stopped = true;
                break;
            }
            frame.pixels = pixels_of(display, mapped);
            // Events queued while the pixels were read came before them: if damage came then,
            // what was read may hold that drawing too, so the frame is timed at the read's end.
            if (XEventsQueued(display, QueuedAlready) > 0) {
                frame.heard_at = monotonic_now();
            }
            if (stop_at_frame == 0) {
                settled_at = std::min(settle_cap, heard_at + Nanoseconds{quiet_ms} * 1'000'000);
            }
        }
        const Nanoseconds now = monotonic_now();
        if (exited || now >= settled_at || (mapped == None && now >= deadline)) {
            break;
        }
        // Reading the pixels is a round trip, during which Xlib may have queued events that then
        // are no longer in the socket: poll would sleep on them until the quiet time ran out.
        if (XEventsQueued(display, QueuedAlready) > 0) {
            continue;
        }
        pollfd entries[2] = {{x_fd, POLLIN, 0}, {pidfd, POLLIN, 0}};
        const Nanoseconds left = std::min(settled_at, deadline) - now;
        const int ready = poll(entries, 2, static_cast<int>((left + 999'999) / 1'000'000));
        if (ready < 0 && errno != EINTR) {
            std::perror("startup_probe: poll");
            break;
        }
        if (ready > 0 && (entries[1].revents & POLLIN) != 0 && (entries[0].revents & POLLIN) == 0 &&
            XPending(display) == 0) {
            exited = true;
        }
    }
    // The window as the program draws it, once it has settled.
    const std::optional<std::vector<unsigned long>> settled =
        mapped != None && !stopped && !exited ? pixels_of(display, mapped) : std::nullopt;
    // Left alone: whatever the window still draws queues up unread until the end.
    Nanoseconds idle_cpu = -1;
    bool exited_idle = false;
    if (idle_ms > 0 && settled) {
        exited_idle =
            wait_readable(pidfd, monotonic_now() + Nanoseconds{idle_after_ms} * 1'000'000);
        const Nanoseconds before = cpu_time_of(pid);
        exited_idle =
            exited_idle || wait_readable(pidfd, monotonic_now() + Nanoseconds{idle_ms} * 1'000'000);
        idle_cpu = cpu_time_of(pid) - before;
    }

    rusage usage{};
    const int status = end_and_reap(pid, pidfd, usage);
    close(pidfd);
    XCloseDisplay(display);

    if (mapped_at == 0) {
        if (exited) {
            (void)std::fprintf(stderr, "startup_probe: %s ended (%s %d) before mapping a window\n",
                               command[0], WIFSIGNALED(status) ? "signal" : "exit status",
                               WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
            return 3;
        }
        (void)std::fprintf(stderr, "startup_probe: %s mapped no window within %d ms\n", command[0],
                           timeout_ms);
        return 2;
    }
    if (exited_idle) {
        (void)std::fprintf(stderr, "startup_probe: %s ended while idle\n", command[0]);
        return 5;
    }
    if (stop_at_map) {
        std::printf("startup_ms=%.3f peak_rss_kb=%ld cpu_ms=%.3f\n",
                    to_milliseconds(mapped_at - *exec_time), usage.ru_maxrss,
                    to_milliseconds(cpu_at_map));
        return 0;
    }
    const Frame* whole = nullptr;
    int whole_number = 0;
    if (stopped) {
        whole = &frames.back();
        whole_number = static_cast<int>(frames.size());
    } else if (settled) {
        for (const Frame& frame : frames) {
            ++whole_number;
            if (frame.pixels == settled) {
                whole = &frame;
                break;
            }
        }
    }
    if (whole == nullptr) {
        (void)std::fprintf(stderr,
                           "startup_probe: none of the %zu frames of %s was the settled one\n",
                           frames.size(), command[0]);
        return 4;
    }
    std::printf("startup_ms=%.3f first_frame_ms=%.3f frame=%d frames=%zu peak_rss_kb=%ld "
                "cpu_ms=%.3f cpu_frame_ms=%.3f",
                to_milliseconds(mapped_at - *exec_time),
                to_milliseconds(whole->heard_at - *exec_time), whole_number, frames.size(),
                usage.ru_maxrss, to_milliseconds(cpu_at_map), to_milliseconds(whole->cpu));
    if (idle_ms > 0) {
        std::printf(" idle_ms=%d idle_cpu_ms=%.3f", idle_ms, to_milliseconds(idle_cpu));
    }
    std::printf("\n");
    return 0;
}
