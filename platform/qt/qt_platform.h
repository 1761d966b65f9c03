// The Qt 6 Widgets backend: translates between Qt and the core's `Platform` and
// `PlatformEvents`. It holds no rule of the game. Needs a QApplication for its whole life.
//
// Its calls are split by what they serve: the state and the process (qt_platform.cpp), windows
// and controls (windows.cpp, with the widgets of controls.cpp; a control's clicks and edits are
// wired to the core there, as it is made), the message box (message_box.cpp), the message loop
// and the keys, close requests and activation that its event filter takes (loop.cpp); texts cross
// in gbk_codec.cpp.
#pragma once

#include "platform/classic_window.h"
#include "platform/platform.h"
#include "platform/qt/accessibility.h"

#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QEventLoop;
class QKeyEvent;
class QMessageBox;

namespace dravelo::qt {

// Milliseconds since the system started (CLOCK_BOOTTIME), the low 32 bits.
[[nodiscard]] std::uint32_t boot_clock_milliseconds();

class QtPlatform final : public QObject, public Platform {
  public:
    using Clock = std::function<std::uint32_t()>;

    // The frame that a window is taken to have until the window manager has framed it (or for
    // good, without one): the fixed frame of classic Win32.
    static constexpr QMargins kAssumedFrame{classic::kBorder, classic::kBorder + classic::kCaption,
                                            classic::kBorder, classic::kBorder};

    // `uptime` stands for the system clock (tests pass their own).
    explicit QtPlatform(Clock uptime = boot_clock_milliseconds);
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // A top-level window of the backend carries this property: assistive tools see it as a frame.
    static constexpr const char* kTopLevelProperty = "dravelo-window";

    // The widget that shows `window`, or null once it has gone.
    [[nodiscard]] QWidget* widget(SystemWindow window) const;
    // The handle of a widget of this backend, or `none`.
    [[nodiscard]] SystemWindow handle_of(const QObject* object) const;
    // The font of every window and control: the system's GUI font at the largest pixel size,
    // at most 12, at which every label of the window fits its text (chosen with the window).
    [[nodiscard]] const QFont& gui_font() const noexcept { return font_; }
    // Whether the real frame of `window` is known and its outer rectangle set by it.
    [[nodiscard]] bool frame_settled(SystemWindow window) const;

    // Platform.
    void enter_program_directory() override;
    std::uint32_t uptime_milliseconds() override;
    Size screen_size() override;
    [[noreturn]] void exit_process(int code) override;
    SystemWindow create_window(const WindowDescription& description) override;
    SystemWindow create_control(SystemWindow parent,
                                const ControlDescription& description) override;
    void destroy(SystemWindow window) override;
    bool exists(SystemWindow window) override;
    void place_below(SystemWindow control, SystemWindow above) override;
    void show(SystemWindow window, ShowMode mode) override;
    bool is_visible(SystemWindow window) override;
    void set_enabled(SystemWindow window, bool enabled) override;
    bool is_enabled(SystemWindow window) override;
    Rect outer_rect(SystemWindow window) override;
    void set_outer_rect(SystemWindow window, Rect rect) override;
    std::int32_t minimum_edit_height() override;
    std::size_t text_length(SystemWindow window) override;
    std::size_t get_text(SystemWindow window, char* buffer, std::size_t capacity) override;
    void set_text(SystemWindow window, const char* text) override;
    void set_focus(SystemWindow window) override;
    SystemWindow focus() override;
    bool any_window_active() override;
    void activate(SystemWindow window) override;
    BoxResult message_box(SystemWindow owner, const char* text, const char* caption,
                          std::uint32_t style) override;
    void dispatch_pending() override;
    int run_loop() override;
    void post_quit(int code) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // One window or control; its handle is its index + 1. The widget pointer clears itself
    // when the widget goes, and `destroy` clears it at once.
    struct Slot {
        QPointer<QWidget> widget;
        ControlKind kind = ControlKind::window;
        // Top-level windows only: the outer rectangle asked for, and the frame around the
        // client area (assumed until the window manager's is known).
        Rect outer;
        QMargins frame = kAssumedFrame;
        bool frame_known = false;
        bool fixed_size = true;
    };

    struct OpenBox {
        QMessageBox* box = nullptr;
        QEventLoop* loop = nullptr;
        bool ended_by_quit = false;
    };

    [[nodiscard]] Slot* slot(SystemWindow window);
    [[nodiscard]] const Slot* slot(SystemWindow window) const;
    [[nodiscard]] static QString text_of(const Slot& shown);
    void name_edit_boxes(QWidget& window);
    static void place_window(Slot& window);
    static void settle_frame(Slot& window);
    void settle_frames();
    bool key_press(QWidget& target, QKeyEvent& event);

    TopLevelAccessibility accessibility_;
    Clock uptime_;
    QFont font_;
    std::vector<Slot> slots_;
    std::vector<QPointer<QWidget>> destroyed_; // hidden, deleted later or with the backend
    std::vector<OpenBox*> open_boxes_;
    QTimer frame_watch_; // until the window manager has framed the shown windows
    int frame_watch_ticks_ = 0;
    // Why the core moves the focus: Tab while it handles a Tab key, so that Qt shows the focus
    // as after keyboard navigation.
    Qt::FocusReason focus_reason_ = Qt::OtherFocusReason;
    // While a deactivation is being reported: the control that had the focus in that window.
    const QPointer<QWidget>* deactivating_focus_ = nullptr;
    std::optional<int> quit_code_;
    bool in_loop_ = false;
};

} // namespace dravelo::qt
