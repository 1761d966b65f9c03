/*
 * Models a window system in memory. Windows live in a vector where a handle is its index plus one,
 * and a parallel stacking list holds each handle's children. The player methods and the Platform
 * overrides share the focus, the active window and the other-program flag. Player actions check
 * takes_input and report to the core through events(); when the core does not consume a key, they
 * fall back to the window system's default handling. Activation either happens at once or is
 * queued at the front of the script that run_loop drains. message_box runs a scripted answer while
 * counting open boxes, so that post_quit can end a box by throwing.
 */
#include "platform/sim/simulated_platform.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace dravelo::sim {
namespace {

// A quit posted while a message box is open ends the box's own loop at once, unanswered; the
// quit stays posted for the loop outside it.
struct BoxEndedByQuit {};

// Handles are issued as windows_.size() right after each push, so handle 1 is slot 0 and handle 3
// is slot 2; callers rule out none before indexing.
std::size_t index_of(SystemWindow handle) {
    return static_cast<std::size_t>(handle) - 1;
}

} // namespace

const SimulatedPlatform::Window& SimulatedPlatform::window(SystemWindow handle) const {
    // A destroyed window is still found, because destroy only clears its exists flag and slots are
    // never removed; only none or a handle never issued throws out_of_range.
    if (handle == SystemWindow::none || index_of(handle) >= windows_.size()) {
        throw std::out_of_range("no such system window");
    }
    return windows_[index_of(handle)];
}

SimulatedPlatform::Window& SimulatedPlatform::at(SystemWindow handle) {
    // Reuses the const lookup, so both share one range check.
    return const_cast<Window&>(std::as_const(*this).window(handle));
}

std::vector<SystemWindow> SimulatedPlatform::stacking(SystemWindow parent) const {
    // Returns a copy, so a test can keep it while later place_below calls reorder the list.
    return stacking_.at(index_of(parent));
}

std::size_t SimulatedPlatform::call_index(std::string_view name, SystemWindow handle) const {
    // A linear scan that returns the first match, so call_index(a) < call_index(b) orders two
    // calls, and a call never made sorts last.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == name && (handle == SystemWindow::none || calls[i].window == handle)) {
            return i;
        }
    }
    return calls.size();
}

void SimulatedPlatform::log(std::string name, SystemWindow handle, std::optional<ShowMode> mode,
                            std::optional<Rect> rect) {
    calls.push_back({std::move(name), handle, mode, rect});
}

SystemWindow SimulatedPlatform::top_level_of(SystemWindow handle) const {
    // Controls are only created under parentless windows, so this loop takes one step at most;
    // none stays none.
    while (handle != SystemWindow::none && window(handle).parent != SystemWindow::none) {
        handle = window(handle).parent;
    }
    return handle;
}

// Input reaches a window only while it and its top-level window are there, shown and enabled.
bool SimulatedPlatform::takes_input(SystemWindow handle) {
    // The none and exists tests come first: is_enabled on none or on an unissued handle would
    // throw, and a destroyed window's slot would otherwise still answer.
    return handle != SystemWindow::none && exists(handle) && is_visible(handle) &&
           is_enabled(handle) && is_enabled(top_level_of(handle));
}

// The player.

void SimulatedPlatform::click(SystemWindow control) {
    if (!takes_input(control)) {
        // Logging the refusal lets tests assert that a click fell on a hidden, disabled or
        // destroyed control.
        log("click ignored", control);
        return;
    }
    const ControlKind kind = window(control).kind;
    if (kind == ControlKind::push_button || kind == ControlKind::edit_box) {
        focus_ = control; // a click gives a push button or an edit box the focus
    }
    if (kind == ControlKind::edit_box) {
        // Clicked in its middle: past the end of every text the tests type.
        at(control).caret = window(control).text.size();
    }
    if (kind == ControlKind::push_button) {
        // Only a push button reports a click; an edit box gets just the focus and the caret.
        events().on_click(control);
    }
}

void SimulatedPlatform::press(Key key, Modifiers modifiers) {
    // With neither a focus nor an active window, the target is none, which takes_input refuses.
    const SystemWindow target = focus_ != SystemWindow::none ? focus_ : active_;
    if (!takes_input(target)) {
        log("key ignored", target);
        return;
    }
    // True means the core consumed the key, and none of the defaults below apply.
    if (events().on_key_down(target, key, modifiers)) {
        return;
    }
    // What the window system does with a key nobody consumed.
    if (key == Key::space && modifiers.none() && exists(target) &&
        window(target).kind == ControlKind::push_button) {
        events().on_click(target);
    } else if (key == Key::f4 && modifiers.alt && !modifiers.ctrl && !modifiers.shift) {
        // Alt+F4 closes the top-level window even when the focus is on a control; with Ctrl or
        // Shift also held, the key falls through to the edit-box branch.
        events().on_close_request(top_level_of(target));
    } else if (exists(target) && window(target).kind == ControlKind::edit_box) {
        // Shift+Space still types a space, while Ctrl+Space and Alt+Space do not; every other key
        // goes to move_caret.
        if (key == Key::space && !modifiers.ctrl && !modifiers.alt) {
            Window& edit_box = at(target); // types a space, as the system's edit box does
            // Inserts at the caret and then advances it: "ab" with the caret at 1 becomes "a b"
            // with the caret at 2.
            edit_box.text.insert(edit_box.caret++, 1, ' ');
            events().on_content_changed(target);
        } else {
            move_caret(at(target), key, modifiers);
        }
    }
}

// A single-line edit box: Up goes back as Left does and Down on as Right does. No selection is
// modelled, so a key with a modifier moves nothing.
void SimulatedPlatform::move_caret(Window& edit_box, Key key, Modifiers modifiers) {
    // This also drops Shift+arrow, and the log entry shows the key was not handled.
    if (!modifiers.none()) {
        log("editing key not modelled");
        return;
    }
    const std::string& text = edit_box.text;
    // Where each character starts: a GBK lead byte takes the byte after it along.
    std::vector<std::size_t> starts;
    // For the bytes 0x41 0xB0 0xA1 0x42, the starts are 0, 1 and 3, then 4 is appended; a lead
    // byte in the last position counts alone because nothing follows it.
    for (std::size_t at = 0; at < text.size();) {
        starts.push_back(at);
        const auto byte = static_cast<unsigned char>(text[at]);
        at += byte >= 0x81 && byte <= 0xFE && at + 1 < text.size() ? 2U : 1U;
    }
    starts.push_back(text.size());
    // The caret stays on a character start, so find lands on an entry.
    const auto here = std::find(starts.begin(), starts.end(), edit_box.caret);
    switch (key) {
    case Key::left:
    case Key::up:
        // At 0 the caret stays put; otherwise it goes to the previous start, so in that example it
        // moves from 3 to 1 and skips both bytes.
        edit_box.caret = here == starts.begin() ? starts.front() : *(here - 1);
        break;
    case Key::right:
    case Key::down:
        // At the end, which is the last start, the caret stays put; otherwise it moves from 1 to 3
        // in that example.
        edit_box.caret = here + 1 >= starts.end() ? starts.back() : *(here + 1);
        break;
    case Key::home:
        edit_box.caret = 0;
        break;
    case Key::end:
        edit_box.caret = text.size();
        break;
    default:
        break;
    }
}

void SimulatedPlatform::type(std::string_view text) {
    for (const char byte : text) {
        // The target is read again for each byte, so a handler that moves the focus or disables
        // the box redirects or stops the rest.
        const SystemWindow target = focus_;
        if (!takes_input(target)) {
            log("key ignored", target);
            // The first refused byte ends the typing, and the remaining bytes are dropped.
            return;
        }
        if (events().on_key_down(target, Key::other, {})) {
            continue;
        }
        // Any other focused control swallows the byte silently.
        if (window(target).kind == ControlKind::edit_box) {
            Window& edit_box = at(target);
            edit_box.text.insert(edit_box.caret++, 1, byte);
            events().on_content_changed(target);
        }
    }
}

void SimulatedPlatform::set_content(SystemWindow edit_box, std::string_view text) {
    // Unlike type, this makes no focus or input check, puts the caret at the end and reports one
    // change for the whole text.
    at(edit_box).text = text;
    at(edit_box).caret = text.size();
    events().on_content_changed(edit_box);
}

void SimulatedPlatform::close_box() {
    // top_level_of(none) is none, so nothing happens when neither a window is active nor anything
    // has focus; no input check is made.
    const SystemWindow target = active_ != SystemWindow::none ? active_ : top_level_of(focus_);
    if (target != SystemWindow::none && exists(target)) {
        events().on_close_request(target);
    }
}

void SimulatedPlatform::click_title_bar(SystemWindow handle) {
    // Only a parentless window that takes input can be activated by its title bar.
    if (!takes_input(handle) || window(handle).parent != SystemWindow::none) {
        log("activation ignored", handle);
        return;
    }
    if (active_ != handle) {
        if (active_ != SystemWindow::none) {
            events().on_deactivated(active_);
        }
        // Activates at once even when activate_later is set, unlike show and activate.
        activate_now(handle);
    }
}

void SimulatedPlatform::activate_other_program() {
    if (active_ != SystemWindow::none) {
        events().on_deactivated(active_);
    }
    // The flag keeps any_window_active true even though none of this program's windows is active.
    active_ = SystemWindow::none;
    focus_ = SystemWindow::none; // the focus is that program's now
    other_program_active_ = true;
}

void SimulatedPlatform::activate_now(SystemWindow handle) {
    active_ = handle;
    other_program_active_ = false;
    events().on_activated(handle);
}

void SimulatedPlatform::activation_follows(SystemWindow handle) {
    if (!activate_later) {
        activate_now(handle);
        return;
    }
    // The step goes to the front of the script, so run_loop runs it before the steps already
    // queued; it is skipped if the window is gone or already active by then.
    script.push_front([this, handle] {
        if (exists(handle) && active_ != handle) {
            activate_now(handle);
        }
    });
}

// Platform.

void SimulatedPlatform::enter_program_directory() {
    log("enter_program_directory");
}

std::uint32_t SimulatedPlatform::uptime_milliseconds() {
    return uptime;
}

Size SimulatedPlatform::screen_size() {
    return screen;
}

void SimulatedPlatform::exit_process(int code) {
    log("exit_process");
    // The log entry is written before the throw, so the exit appears in calls.
    throw ProcessExit{code};
}

SystemWindow SimulatedPlatform::create_window(const WindowDescription& description) {
    // Logged before the failure check, so a failed creation is still recorded with the requested
    // rectangle.
    log("create_window", SystemWindow::none, std::nullopt, description.outer);
    if (fail_window_creation) {
        return SystemWindow::none;
    }
    // The override changes only the stored rectangle, not the logged one; the window starts hidden
    // and enabled, with the title as its text.
    windows_.push_back({ControlKind::window, SystemWindow::none,
                        window_outer_override.value_or(description.outer), description.title});
    // stacking_ gets a slot for every handle, controls included, so index_of also works on it.
    stacking_.emplace_back();
    return static_cast<SystemWindow>(windows_.size());
}

SystemWindow SimulatedPlatform::create_control(SystemWindow parent,
                                               const ControlDescription& description) {
    // The counter advances on every attempt, including failed ones, so fail_control_creation = 2
    // fails the third call.
    const int number = controls_created_++;
    // A control is the child of a window that is there, as on every window system.
    if (fail_control_creation == number || !exists(parent) ||
        window(parent).kind != ControlKind::window) {
        log("create_control failed");
        return SystemWindow::none;
    }
    // The control starts hidden, and it goes to the bottom of its parent's top-first list.
    windows_.push_back({description.kind, parent, description.outer, description.text,
                        description.tab_stop, false, !description.disabled});
    stacking_.emplace_back();
    const auto handle = static_cast<SystemWindow>(windows_.size());
    stacking_[index_of(parent)].push_back(handle);
    log("create_control", handle, std::nullopt, description.outer);
    return handle;
}

void SimulatedPlatform::destroy(SystemWindow handle) {
    log("destroy", handle);
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        const auto each = static_cast<SystemWindow>(i + 1);
        // Marks a top-level window together with every control whose top level it is.
        if (top_level_of(each) == handle) {
            windows_[i].exists = false;
        }
    }
    // The focus is dropped if it lay in what was destroyed; no deactivation is reported.
    if (focus_ != SystemWindow::none && !exists(focus_)) {
        focus_ = SystemWindow::none;
    }
    if (active_ == handle) {
        active_ = SystemWindow::none;
    }
}

bool SimulatedPlatform::exists(SystemWindow handle) {
    return handle != SystemWindow::none && index_of(handle) < windows_.size() &&
           windows_[index_of(handle)].exists;
}

void SimulatedPlatform::place_below(SystemWindow control, SystemWindow above) {
    log("place_below", control);
    std::vector<SystemWindow>& siblings = stacking_[index_of(window(control).parent)];
    // The control is erased first, so `above` is looked up in the shortened list: [a, b, c] with
    // place_below(c, a) becomes [a, c, b], and with above none c goes to the top.
    siblings.erase(std::find(siblings.begin(), siblings.end(), control));
    const auto position = above == SystemWindow::none
                              ? siblings.begin()
                              : std::find(siblings.begin(), siblings.end(), above) + 1;
    siblings.insert(position, control);
}

void SimulatedPlatform::show(SystemWindow handle, ShowMode mode) {
    log("show", handle, mode);
    Window& shown = at(handle);
    // Any mode but hide counts as shown; only a plain show of a parentless window that is not
    // already active asks for activation.
    shown.shown = mode != ShowMode::hide;
    if (mode == ShowMode::show && shown.parent == SystemWindow::none && active_ != handle) {
        activation_follows(handle);
    }
}

bool SimulatedPlatform::is_visible(SystemWindow handle) {
    // Climbs through the parents, so a control is visible only while its window is shown as well;
    // none counts as visible.
    for (; handle != SystemWindow::none; handle = window(handle).parent) {
        if (!window(handle).shown) {
            return false;
        }
    }
    return true;
}

void SimulatedPlatform::set_enabled(SystemWindow handle, bool enabled) {
    log("set_enabled", handle);
    at(handle).enabled = enabled;
    // A disabled window keeps no focus, nor does a control in it: the focus goes nowhere.
    if (!enabled && focus_ != SystemWindow::none &&
        (focus_ == handle || top_level_of(focus_) == handle)) {
        focus_ = SystemWindow::none;
    }
}

bool SimulatedPlatform::is_enabled(SystemWindow handle) {
    return window(handle).enabled;
}

Rect SimulatedPlatform::outer_rect(SystemWindow handle) {
    return window(handle).rect;
}

void SimulatedPlatform::set_outer_rect(SystemWindow handle, Rect rect) {
    log("set_outer_rect", handle, std::nullopt, rect);
    at(handle).rect = rect;
}

std::int32_t SimulatedPlatform::minimum_edit_height() {
    return edit_height;
}

std::size_t SimulatedPlatform::text_length(SystemWindow handle) {
    return window(handle).text.size();
}

std::size_t SimulatedPlatform::get_text(SystemWindow handle, char* buffer, std::size_t capacity) {
    return copy_for_get_text(window(handle).text, buffer, capacity);
}

void SimulatedPlatform::set_text(SystemWindow handle, const char* text) {
    log("set_text", handle);
    at(handle).text = text;
    at(handle).caret = 0; // as Win32 leaves an edit box whose text it has set
    if (window(handle).kind == ControlKind::edit_box) {
        events().on_content_changed(handle); // as the window system reports it
    }
}

void SimulatedPlatform::set_focus(SystemWindow handle) {
    // Unissued or destroyed handles are ignored and nothing is logged; the enabled state is not
    // checked.
    if (exists(handle)) {
        focus_ = handle;
    }
}

SystemWindow SimulatedPlatform::focus() {
    return focus_;
}

bool SimulatedPlatform::any_window_active() {
    return active_ != SystemWindow::none || other_program_active_;
}

void SimulatedPlatform::activate(SystemWindow handle) {
    log("activate", handle);
    // The call is logged even when it is ignored: for a control, a missing window or the window
    // already active.
    if (!exists(handle) || window(handle).parent != SystemWindow::none || active_ == handle) {
        return;
    }
    if (active_ != SystemWindow::none) {
        events().on_deactivated(active_);
        // Cleared before activation_follows, so with activate_later no window is active until the
        // queued step runs.
        active_ = SystemWindow::none;
    }
    activation_follows(handle);
}

BoxResult SimulatedPlatform::message_box(SystemWindow owner, const char* text, const char* caption,
                                         std::uint32_t style) {
    log("message_box");
    // The box takes the activation; a task-modal one disables every top-level window.
    const SystemWindow was_active = active_;
    if (was_active != SystemWindow::none) {
        events().on_deactivated(was_active);
    }
    active_ = SystemWindow::none;
    // The focus is not given back when the box closes.
    focus_ = SystemWindow::none;
    // Each window's previous enabled state is kept, so a window that was already disabled stays
    // disabled afterwards.
    std::vector<std::pair<SystemWindow, bool>> disabled;
    if ((style & box_style::kTaskModal) != 0) {
        for (std::size_t i = 0; i < windows_.size(); ++i) {
            if (windows_[i].parent == SystemWindow::none && windows_[i].exists) {
                disabled.emplace_back(static_cast<SystemWindow>(i + 1), windows_[i].enabled);
                windows_[i].enabled = false;
            }
        }
    }
    // Records whether every existing parentless window was still enabled; a task-modal box makes
    // this false whenever such a window exists.
    bool all_enabled = true;
    for (const Window& each : windows_) {
        all_enabled =
            all_enabled && (!each.exists || each.parent != SystemWindow::none || each.enabled);
    }
    // An index rather than a reference, because a box opened from while_open appends to boxes and
    // may reallocate it.
    const std::size_t shown_as = boxes.size();
    boxes.push_back({text, caption, style, all_enabled, false, owner});

    BoxAnswer answer;
    // An empty queue gives the defaults: OK and nothing done while the box is open.
    if (!box_answers.empty()) {
        answer = std::move(box_answers.front());
        box_answers.pop_front();
    }
    if (answer.while_open) {
        // While open_boxes_ is above zero, post_quit throws; the box then ends as failed, and the
        // quit code stays set for run_loop.
        ++open_boxes_;
        try {
            answer.while_open();
        } catch (const BoxEndedByQuit&) {
            boxes[shown_as].ended_by_quit = true;
            answer.result = BoxResult::failed;
        }
        --open_boxes_;
    }
    if (answer.button && !boxes[shown_as].ended_by_quit) {
        // The picker decides from the style bits, but only for a box that a quit did not end.
        answer.result = answer.button(style);
    }

    for (const auto& [handle, enabled] : disabled) {
        // Enabled states are restored before activation returns, so the reactivated window takes
        // input.
        at(handle).enabled = enabled;
    }
    if (!box_leaves_no_window_active && !other_program_active_ &&
        was_active != SystemWindow::none && exists(was_active) && active_ != was_active) {
        activation_follows(was_active);
    }
    return answer.result;
}

void SimulatedPlatform::dispatch_pending() {
    log("dispatch_pending");
}

int SimulatedPlatform::run_loop() {
    log("run_loop");
    // Runs until post_quit sets a code; an empty script before that throws instead of waiting
    // forever.
    while (!quit_code_) {
        if (script.empty()) {
            throw std::logic_error("the message loop would wait for the player forever");
        }
        // The step is moved out and popped before it runs, so a step that pushes to the front
        // leaves this one intact.
        const std::function<void()> step = std::move(script.front());
        script.pop_front();
        step();
    }
    return *quit_code_;
}

void SimulatedPlatform::post_quit(int code) {
    log("post_quit");
    // The last code posted wins; outside a box, the loop stops after the current step.
    quit_code_ = code;
    if (open_boxes_ > 0) {
        throw BoxEndedByQuit{};
    }
}

} // namespace dravelo::sim
