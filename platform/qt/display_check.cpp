#include "platform/qt/display_check.h"

#include <cstdlib>
#include <dlfcn.h>
#include <string_view>
#include <sys/stat.h>

namespace dravelo::qt {
namespace {

bool is_set(const char* value) {
    return value != nullptr && *value != '\0';
}

// Opens the X display and closes it again, through libxcb as Qt's xcb plugin does; loaded at
// run time so that the program needs no X library of its own.
bool can_open_x_display(const char* display) {
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (xcb == nullptr) {
        return false;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto has_error = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool opened = false;
    if (connect != nullptr && has_error != nullptr && disconnect != nullptr) {
        void* connection = connect(display, nullptr);
        opened = connection != nullptr && has_error(connection) == 0;
        if (connection != nullptr) {
            disconnect(connection); // also frees a connection that failed
        }
    }
    dlclose(xcb);
    return opened;
}

bool wayland_socket_exists(const char* name) {
    std::string path = name;
    if (path.front() != '/') {
        const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
        if (!is_set(runtime_dir)) {
            return false;
        }
        path = std::string(runtime_dir) + "/" + path;
    }
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

} // namespace

std::optional<std::string> display_problem() {
    if (is_set(std::getenv("QT_QPA_PLATFORM"))) {
        return std::nullopt;
    }
    const char* x_display = std::getenv("DISPLAY");
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    if (is_set(x_display) && can_open_x_display(x_display)) {
        return std::nullopt;
    }
    if (is_set(wayland_display) && wayland_socket_exists(wayland_display)) {
        setenv("QT_QPA_PLATFORM", "wayland", 0);
        return std::nullopt;
    }
    if (is_set(x_display)) {
        return "cannot open the X display \"" + std::string(x_display) + "\"" +
               (is_set(wayland_display)
                    ? " nor the Wayland display \"" + std::string(wayland_display) + "\""
                    : std::string());
    }
    if (is_set(wayland_display)) {
        return "cannot open the Wayland display \"" + std::string(wayland_display) + "\"";
    }
    return "no display to show the game on: DISPLAY and WAYLAND_DISPLAY are not set";
}

} // namespace dravelo::qt
