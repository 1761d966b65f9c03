// Whether the program can reach a display, asked before Qt is started: without one Qt would
// print a wall of plugin errors and abort with a core dump.
#pragma once

#include <optional>
#include <string>

namespace dravelo::qt {

// Nothing when Qt can be started; otherwise one line that says why not. When only a Wayland
// display is there, Qt is told to use it (QT_QPA_PLATFORM=wayland), if it has the plugin for it.
// A QT_QPA_PLATFORM that is set already is left to Qt, if Qt has a plugin for it.
[[nodiscard]] std::optional<std::string> display_problem();

} // namespace dravelo::qt
