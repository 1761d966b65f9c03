#include "platform/qt/display_check.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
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

// Whether Qt has a platform plugin for `name` ("wayland", "xcb", "offscreen"): looked for where Qt
// looks, by the keys each plugin declares, without loading any. Qt's wayland plugin comes in a
// package of its own (Debian's qt6-wayland), which a system may lack; without it Qt aborts. Where
// no platform plugin is found at all, Qt has them built in and can tell for itself.
bool has_platform_plugin(const QString& name) {
    QStringList folders;
    if (const char* own = std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"); is_set(own)) {
        folders << QString::fromLocal8Bit(own);
    }
    QStringList plugin_paths = QString::fromLocal8Bit(std::getenv("QT_PLUGIN_PATH"))
                                   .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    plugin_paths << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& path : plugin_paths) {
        folders << path + QStringLiteral("/platforms");
    }
    bool any = false;
    for (const QString& folder : folders) {
        const QDir plugins(folder);
        for (const QString& file : plugins.entryList(QDir::Files)) {
            const QJsonObject data = QPluginLoader(plugins.filePath(file)).metaData();
            if (!data.value(QStringLiteral("IID"))
                     .toString()
                     .startsWith(QStringLiteral(
                         "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface"))) {
                continue;
            }
            any = true;
            const QJsonArray keys = data.value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            for (const auto& key : keys) {
                if (key.toString().compare(name, Qt::CaseInsensitive) == 0) {
                    return true;
                }
            }
        }
    }
    return !any;
}

constexpr const char* kNoWaylandPlugin =
    "Qt's wayland platform plugin is not installed (Debian's qt6-wayland)";

} // namespace

std::optional<std::string> display_problem() {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); is_set(platform)) {
        // Left to Qt, as long as it can load one of the platforms asked for ("wayland;xcb",
        // each perhaps with options after a colon).
        for (const QString& each : QString::fromLocal8Bit(platform).split(QLatin1Char(';'))) {
            if (has_platform_plugin(each.section(QLatin1Char(':'), 0, 0))) {
                return std::nullopt;
            }
        }
        return "QT_QPA_PLATFORM asks for \"" + std::string(platform) +
               "\", and Qt has no such platform plugin installed" +
               (std::string_view(platform).starts_with("wayland")
                    ? std::string(" (for Wayland: Debian's qt6-wayland)")
                    : std::string());
    }
    const char* x_display = std::getenv("DISPLAY");
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    if (is_set(x_display) && can_open_x_display(x_display)) {
        return std::nullopt;
    }
    const bool wayland_there = is_set(wayland_display) && wayland_socket_exists(wayland_display);
    if (wayland_there && has_platform_plugin(QStringLiteral("wayland"))) {
        setenv("QT_QPA_PLATFORM", "wayland", 0);
        return std::nullopt;
    }
    const std::string x_part =
        is_set(x_display) ? "cannot open the X display \"" + std::string(x_display) + "\"" : "";
    if (wayland_there) {
        return (x_part.empty() ? std::string("cannot use") : x_part + ", nor use") +
               " the Wayland display \"" + wayland_display + "\": " + kNoWaylandPlugin;
    }
    if (is_set(x_display)) {
        return x_part + (is_set(wayland_display)
                             ? " nor the Wayland display \"" + std::string(wayland_display) + "\""
                             : std::string());
    }
    if (is_set(wayland_display)) {
        return "cannot open the Wayland display \"" + std::string(wayland_display) + "\"";
    }
    return "no display to show the game on: DISPLAY and WAYLAND_DISPLAY are not set";
}

} // namespace dravelo::qt
