/*
 * Implements property reads and writes for handlers. Each access first resolves the window and
 * control ids to a record through find_target, which ends the process through report_fatal_error
 * when either is missing. Geometry, visibility and the disabled state are kept in the record and
 * also passed to the system window when one exists, and reads prefer the system window's own
 * answer. Text is held only by the system window, so reading or writing it without one is fatal.
 * The typed wrappers pass kWholeValue and pack or unpack the low half.
 */
#include "app/properties.h"

#include "app/runtime.h"
#include "app/runtime_state.h"
#include "values/gbk_literals.h"
#include "values/texts.h"

#include <algorithm>

namespace dravelo {
namespace {

// on_screen is worked out once, at lookup, and every later branch of the same access trusts it.
struct Target {
    WindowId window_id;
    ControlRecord& record;
    bool on_screen; // the record's system window exists
};

// Relies on report_fatal_error never returning (it exits the process and then aborts), so the
// later dereferences only run with a window and a record that were found.
Target find_target(WindowId window_id, ControlId control_id) {
    LoadedWindow* window = find_window(window_id);
    if (window == nullptr) {
        report_fatal_error("未载入欲访问窗口组件所在的窗口", 0, window_id, control_id);
    }
    ControlRecord* record = find_record(*window, control_id);
    if (record == nullptr) {
        // The error text names the missing control itself.
        report_fatal_error("", 0, window_id, control_id);
    }
    return {window_id, *record, has_system_window(*record)};
}

// A negative number keeps its bits: -1 goes into low as 0xFFFFFFFF, and read_int_property's cast
// gives -1 back.
PropertyValue integer(std::int32_t value) noexcept {
    return {static_cast<std::uint32_t>(value), 0, nullptr};
}

// A yes-or-no property reads as 1 or 0.
PropertyValue boolean(bool value) noexcept {
    return integer(value ? 1 : 0);
}

// Callers check is_geometry first, so only kHeight (3) reaches the default branch.
std::int32_t& geometry_field(Rect& rect, std::int32_t index) noexcept {
    switch (index) {
    case property::kLeft:
        return rect.left;
    case property::kTop:
        return rect.top;
    case property::kWidth:
        return rect.width;
    default:
        return rect.height;
    }
}

bool is_geometry(std::int32_t index) noexcept {
    return index >= property::kLeft && index <= property::kHeight;
}

void set_flag(ControlRecord& record, std::uint32_t flag, bool on) noexcept {
    record.flags = on ? record.flags | flag : record.flags & ~flag;
}

// The text a system window shows, as a fresh block; the absent text when it is empty.
TextBlock read_shown_text(SystemWindow window) {
    Platform& system = platform();
    const std::size_t length = system.text_length(window);
    const TextBlock shown(alloc_block(length + 1));
    const std::size_t copied = system.get_text(window, shown.get(), length + 1);
    // The block holds length + 1 bytes; taking the smaller of copied and length keeps the
    // terminator inside it even if get_text reports more than text_length did. For length 5 the
    // block has 6 bytes and the terminator lands at index 5 or earlier.
    shown[std::min(copied, length)] = '\0';
    return copy_text(shown.get());
}

// Other kinds get the text directly and raise no event.
void write_shown_text(const Target& target, const char* text) {
    ControlRecord& record = target.record;
    if (record.entry->kind != ControlKind::edit_box) {
        platform().set_text(record.system_window, text);
        return;
    }
    // The change notices the platform sends for this write are not the player's: one
    // content-changed event follows instead, also when the text stays the same.
    record.suppress_content_event = true;
    platform().set_text(record.system_window, text);
    record.suppress_content_event = false;
    raise_event(target.window_id, record.entry->id, event::kContentChanged);
}

// Being [[noreturn]] lets the default branches of both switches end without a return value.
[[noreturn]] void unknown_property(WindowId window_id, ControlId control_id) {
    report_fatal_error("组件属性索引无效", 0, window_id, control_id);
}

} // namespace

PropertyValue read_property(WindowId window_id, ControlId control_id, std::int32_t index,
                            std::int32_t /*member: no property here has members*/) {
    const Target target = find_target(window_id, control_id);
    const ControlRecord& record = target.record;
    const SystemWindow shown = record.system_window;

    if (is_geometry(index)) {
        // The system window's current rect is read but not copied back into record.rect.
        Rect rect = target.on_screen ? platform().outer_rect(shown) : record.rect;
        return integer(geometry_field(rect, index));
    }
    switch (index) {
    case property::kTag:
        // release hands the fresh copy to the caller as a bare pointer.
        return {0, 0, copy_text(record.tag.c_str()).release()};
    case property::kVisible:
        return boolean(target.on_screen ? platform().is_visible(shown)
                                        : (record.flags & kVisibleFlag) != 0);
    case property::kDisabled:
        return boolean(target.on_screen ? !platform().is_enabled(shown)
                                        : (record.flags & kDisabledFlag) != 0);
    case property::kMousePointer:
        return integer(record.mouse_pointer);
    case property::kText:
        // Text has no copy in the record, so an off-screen control has none to read.
        if (!target.on_screen) {
            report_fatal_error("读取组件属性时发现指定窗口尚未载入", 0, window_id, control_id);
        }
        return {0, 0, read_shown_text(shown).release()};
    default:
        unknown_property(window_id, control_id);
    }
}

void write_property(WindowId window_id, ControlId control_id, std::int32_t index,
                    std::int32_t /*member*/, PropertyValue value) {
    const Target target = find_target(window_id, control_id);
    ControlRecord& record = target.record;
    const SystemWindow shown = record.system_window;
    // Every non-text property reads only the low half as a signed number.
    const auto low = static_cast<std::int32_t>(value.low); // the high half is ignored

    if (is_geometry(index)) {
        const bool size = index == property::kWidth || index == property::kHeight;
        // Only sizes are clamped: a width of -5 is stored as 0 and 40000 as 32627, while left and
        // top keep any value.
        const std::int32_t v = size ? std::clamp(low, 0, kLargestSize) : low;
        geometry_field(record.rect, index) = v;
        if (target.on_screen) {
            // In place, in its stacking order, not activated; the rest stays as it is.
            Rect rect = platform().outer_rect(shown);
            geometry_field(rect, index) = v;
            platform().set_outer_rect(shown, rect);
        }
        return;
    }
    switch (index) {
    case property::kTag:
        // A null text is written as the empty tag.
        record.tag = value.text != nullptr ? value.text : "";
        return;
    case property::kVisible:
        set_flag(record, kVisibleFlag, low != 0);
        if (target.on_screen) {
            platform().show(shown, low != 0 ? ShowMode::show : ShowMode::hide);
        }
        return;
    case property::kDisabled:
        set_flag(record, kDisabledFlag, low != 0);
        if (target.on_screen) {
            // The stored flag means disabled, so a nonzero value turns the system window's enabled
            // state off.
            platform().set_enabled(shown, low == 0);
        }
        return;
    case property::kMousePointer:
        record.mouse_pointer = low;
        return;
    case property::kText:
        if (!target.on_screen) {
            report_fatal_error("修改组件属性时发现指定窗口尚未载入", 0, window_id, control_id);
        }
        write_shown_text(target, value.text != nullptr ? value.text : "");
        return;
    default:
        unknown_property(window_id, control_id);
    }
}

std::int32_t read_int_property(WindowId window, ControlId control, std::int32_t index) {
    return static_cast<std::int32_t>(read_property(window, control, index, kWholeValue).low);
}

// The pointer came from release in read_property; TextBlock takes it back, and the const_cast only
// undoes PropertyValue's const.
TextBlock read_text_property(WindowId window, ControlId control, std::int32_t index) {
    // The text read is a block of the caller's.
    return TextBlock(const_cast<char*>(read_property(window, control, index, kWholeValue).text));
}

void write_int_property(WindowId window, ControlId control, std::int32_t index,
                        std::int32_t value) {
    // Packs the value the same way integer() does.
    write_property(window, control, index, kWholeValue,
                   {static_cast<std::uint32_t>(value), 0, nullptr});
}

void write_text_property(WindowId window, ControlId control, std::int32_t index, const char* text) {
    write_property(window, control, index, kWholeValue, {0, 0, text});
}

} // namespace dravelo
