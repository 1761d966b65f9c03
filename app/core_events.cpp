// Turns what a backend reports into the runtime's events and rules.
#include "app/runtime_state.h"
#include "app/window_rules.h"

namespace dravelo {
namespace {

// Each report finds its record by system window handle, so reports about windows the runtime does
// not know are ignored.
class CoreEvents final : public PlatformEvents {
  public:
    void on_click(SystemWindow button) override {
        const RecordLocation found = find_by_system_window(button);
        // Only push buttons raise a click event; other kinds and unknown handles are ignored.
        if (found.record != nullptr && found.record->entry->kind == ControlKind::push_button) {
            raise_event(found.window->definition->id, found.record->entry->id, event::kClick);
        }
    }

    bool on_key_down(SystemWindow target, Key key, Modifiers modifiers) override {
        const RecordLocation found = find_by_system_window(target);
        if (found.window == nullptr) {
            // False leaves an unknown window's key unhandled here.
            return false;
        }
        // Under the fatal error box the program's windows take no key at all.
        return runtime().reporting_fatal_error || handle_key_down(*found.window, key, modifiers);
    }

    void on_close_request(SystemWindow window) override {
        if (runtime().reporting_fatal_error) {
            return; // the error box ends the process once the player has read it
        }
        // Only the frame of a loaded window is closed; a close request naming one of its controls
        // is ignored.
        if (LoadedWindow* loaded = top_level(window)) {
            close_window(*loaded);
        }
    }

    void on_activated(SystemWindow window) override {
        if (LoadedWindow* loaded = top_level(window)) {
            loaded->active = true;
            // last_activated lets message boxes find the window to reactivate between two boxes.
            runtime().last_activated = loaded->definition->id;
            focus_on_activation(*loaded);
            if (loaded->awaiting_first_activation) {
                // The flag is cleared before finish_showing, so an activation reported while it
                // runs does not start it again.
                loaded->awaiting_first_activation = false;
                finish_showing(*loaded);
            }
        }
    }

    void on_deactivated(SystemWindow window) override {
        if (LoadedWindow* loaded = top_level(window)) {
            loaded->active = false;
            // Remembers the focused control so focus_on_activation can return to it.
            note_deactivation(*loaded);
        }
    }

    void on_content_changed(SystemWindow edit_box) override {
        const RecordLocation found = find_by_system_window(edit_box);
        if (found.record != nullptr && found.record->entry->kind == ControlKind::edit_box &&
            !found.record->suppress_content_event) {
            raise_event(found.window->definition->id, found.record->entry->id,
                        event::kContentChanged);
        }
    }

  private:
    static LoadedWindow* top_level(SystemWindow window) {
        const RecordLocation found = find_by_system_window(window);
        // The front record is the window entry, since init_runtime builds records in entry order
        // and is_readable requires a window entry first.
        return found.window != nullptr && found.record == &found.window->records.front()
                   ? found.window
                   : nullptr;
    }
};

} // namespace

PlatformEvents& core_events() noexcept {
    // One instance, built on first call; Installed connects it to the platform.
    static CoreEvents events;
    return events;
}

} // namespace dravelo
