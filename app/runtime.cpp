/*
 * Holds the one Runtime state and the lookups the other files share. run_program resets the state,
 * attaches the platform and the fatal error handler through Installed for the program's length,
 * runs the entry routine and then shut_down. init_runtime needs the platform already attached,
 * since it calls platform(); it checks the definitions and builds one LoadedWindow per definition
 * with one ControlRecord per entry, the window entry first. raise_event dispatches handlers until
 * event_hold is raised by shut_down or a fatal error.
 */
#include "app/runtime.h"

#include "app/runtime_state.h"
#include "values/fatal.h"
#include "values/gbk_literals.h"

#include <algorithm>
#include <cstdlib>

namespace dravelo {
namespace {

Runtime the_runtime;

// A definition the loader can build: a window entry first, then controls only.
bool is_readable(const WindowDefinition& definition) noexcept {
    // For example, entries of window, edit box, window are refused, as is a table that starts with
    // a control.
    if (definition.entries.empty() || definition.entries[0].kind != ControlKind::window) {
        return false;
    }
    const std::span<const Entry> controls = definition.entries.subspan(1);
    return std::none_of(controls.begin(), controls.end(),
                        [](const Entry& entry) { return entry.kind == ControlKind::window; });
}

// The first binding with the id wins; an unknown id gives null, which raise_event treats as no
// handler.
Handler resolve(std::uint32_t handler_id) noexcept {
    for (const HandlerBinding& binding : the_runtime.handlers) {
        if (binding.id == handler_id) {
            return binding.handler;
        }
    }
    return nullptr;
}

// What the runtime installs for the length of a program: the platform's reports come to it, and
// the value services' failures end in its fatal error. Undone however the program ends here.
class Installed {
  public:
    // The destructor undoes these steps in reverse order, restoring the handler that was in place
    // before.
    explicit Installed(Platform& platform) noexcept : platform_(platform) {
        the_runtime.platform = &platform;
        platform.connect(&core_events());
        previous_handler_ = set_fatal_error_handler(report_fatal_error);
    }
    ~Installed() {
        set_fatal_error_handler(previous_handler_);
        platform_.connect(nullptr);
        the_runtime.platform = nullptr;
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
    Installed(Installed&&) = delete;
    Installed& operator=(Installed&&) = delete;

  private:
    Platform& platform_;
    FatalErrorHandler previous_handler_ = nullptr;
};

} // namespace

Runtime& runtime() noexcept {
    return the_runtime;
}

void quit_message_loop(int code) {
    // Set before the quit is posted, so show_box and report_fatal_error already see it.
    the_runtime.quit_posted = true;
    platform().post_quit(code);
}

Platform& platform() {
    if (the_runtime.platform == nullptr) {
        std::abort(); // the runtime was used outside run_program: a fault of the program itself
    }
    return *the_runtime.platform;
}

LoadedWindow* find_window(WindowId id) noexcept {
    for (LoadedWindow& window : the_runtime.windows) {
        if (window.definition->id == id) {
            return &window;
        }
    }
    return nullptr;
}

// Control 0 names the window itself, its front record; any other id gives the first record with
// that entry id.
ControlRecord* find_record(LoadedWindow& window, ControlId control) noexcept {
    if (control == 0) {
        return &window.records.front();
    }
    for (ControlRecord& record : window.records) {
        if (record.entry->id == control) {
            return &record;
        }
    }
    return nullptr;
}

RecordLocation find_by_system_window(SystemWindow system_window) noexcept {
    if (system_window == SystemWindow::none) {
        // No handle means no record, so the unset handle of unshown controls never matches.
        return {};
    }
    for (LoadedWindow& window : the_runtime.windows) {
        for (ControlRecord& record : window.records) {
            if (record.system_window == system_window) {
                return {&window, &record};
            }
        }
    }
    return {};
}

bool has_system_window(const ControlRecord& record) {
    // A handle alone is not enough: the platform must report that it still exists.
    return record.system_window != SystemWindow::none && platform().exists(record.system_window);
}

int run_program(Platform& platform, EntryRoutine entry_routine) {
    // A fresh state each run, so nothing from an earlier program carries over.
    the_runtime = Runtime{};
    const Installed installed(platform);
    entry_routine(); // returns 0 once the message loop has ended
    // quit_code is set by run_message_loop from the platform's loop.
    const int exit_code = the_runtime.quit_code;
    shut_down(exit_code);
    return exit_code;
}

void init_runtime(std::span<const WindowDefinition> definitions,
                  std::span<const HandlerBinding> handlers) {
    // The reset would clear the attached platform, and platform() aborts without one.
    Platform* const attached = the_runtime.platform;
    the_runtime = Runtime{};
    the_runtime.platform = attached;

    platform().enter_program_directory();

    // All definitions are checked before any is loaded, so a bad one stops the program before any
    // window exists.
    for (const WindowDefinition& definition : definitions) {
        if (!is_readable(definition)) {
            report_fatal_error("载入窗口模板数据段出错!", 0, 0, 0);
        }
    }
    the_runtime.handlers.assign(handlers.begin(), handlers.end());
    for (const WindowDefinition& definition : definitions) {
        LoadedWindow& window = the_runtime.windows.emplace_back();
        window.definition = &definition;
        for (const Entry& entry : definition.entries) {
            // Each record starts as a copy of its entry's rect, tag and flags, with no system
            // window yet.
            window.records.push_back(
                {&entry, entry.rect, entry.tag, entry.flags, 0, SystemWindow::none, false});
        }
    }
}

// Registering a routine again keeps only its first place in the order.
void register_exit_routine(ExitRoutine routine) {
    for (const ExitRoutine registered : the_runtime.exit_routines) {
        if (registered == routine) {
            return;
        }
    }
    the_runtime.exit_routines.push_back(routine);
}

int run_message_loop() {
    the_runtime.loop_started = true;
    bool any_open = false;
    for (const LoadedWindow& window : the_runtime.windows) {
        any_open = any_open || window.open;
    }
    // With no open window the loop is not run and the last quit code comes back as is.
    if (!any_open) {
        return the_runtime.quit_code;
    }
    the_runtime.quit_code = platform().run_loop();
    // Cleared once the loop has ended, so boxes may open again afterwards.
    the_runtime.quit_posted = false;
    return the_runtime.quit_code;
}

bool raise_event(WindowId window_id, ControlId control_id, std::int32_t event) {
    // Held events are dropped and count as not handled.
    if (the_runtime.event_hold > 0) {
        return false;
    }
    LoadedWindow* window = find_window(window_id);
    if (window == nullptr) {
        report_fatal_error("未找到引发事件的窗口", 0, window_id, control_id);
    }
    const ControlRecord* record = find_record(*window, control_id);
    if (record == nullptr) {
        report_fatal_error("未找到引发事件的窗口组件", 0, window_id, control_id);
    }
    // Every kind of control here raises events, so none is refused as invalid.
    for (const EventBinding& binding : record->entry->events) {
        if (binding.event != event) {
            continue;
        }
        const Handler handler = resolve(binding.handler);
        if (handler == nullptr) {
            return false;
        }
        handler();
        return true;
    }
    return false;
}

void shut_down(int /*exit_code*/) {
    // Raised first, so any event a routine causes is dropped.
    ++the_runtime.event_hold;
    // Routines run in the order they were registered, each once, even if one registers more.
    CoreVector<ExitRoutine> routines;
    // After the swap, a routine registered while these run lands in the emptied list and does not
    // run in this pass.
    routines.swap(the_runtime.exit_routines);
    for (const ExitRoutine routine : routines) {
        routine();
    }
}

std::uint32_t uptime_milliseconds() {
    return platform().uptime_milliseconds();
}

} // namespace dravelo
