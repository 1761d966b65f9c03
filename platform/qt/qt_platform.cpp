// The Qt backend's state and the process: the table of windows, the clock, the screen, the exit.
#include "platform/qt/qt_platform.h"

#include "platform/qt/own_glyphs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace dravelo::qt {
namespace {

// How long, after a window is shown, the backend looks for the frame the window manager gives
// it before it keeps the frame it assumed.
constexpr int kFrameWatchIntervalMs = 20;
constexpr int kFrameWatchTicks = 250;

std::size_t index_of(SystemWindow window) {
    return static_cast<std::size_t>(window) - 1;
}

} // namespace

std::uint32_t boot_clock_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000U +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000000U;
    return static_cast<std::uint32_t>(milliseconds); // the low 32 bits
}

QtPlatform::QtPlatform(Clock uptime) : uptime_(std::move(uptime)), font_(QApplication::font()) {
    // Before any text is measured or drawn.
    provide_own_glyphs();
    // Only a quit request ends the loop, never the last window going.
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::instance()->installEventFilter(this);
    frame_watch_.setInterval(kFrameWatchIntervalMs);
    QObject::connect(&frame_watch_, &QTimer::timeout, this, [this] {
        settle_frames();
        bool waiting = false;
        for (const Slot& each : slots_) {
            waiting = waiting || (each.kind == ControlKind::window && !each.frame_known &&
                                  each.widget != nullptr && each.widget->isVisible());
        }
        if (!waiting || ++frame_watch_ticks_ >= kFrameWatchTicks) {
            frame_watch_.stop();
        }
    });
}

QtPlatform::~QtPlatform() {
    QCoreApplication::instance()->removeEventFilter(this);
    for (const Slot& each : slots_) {
        if (each.widget != nullptr && each.widget->isWindow()) {
            delete each.widget.data();
        }
    }
    for (const QPointer<QWidget>& gone : destroyed_) {
        delete gone.data(); // null when Qt has deleted it already
    }
}

QtPlatform::Slot* QtPlatform::slot(SystemWindow window) {
    return const_cast<Slot*>(std::as_const(*this).slot(window));
}

const QtPlatform::Slot* QtPlatform::slot(SystemWindow window) const {
    if (window == SystemWindow::none || index_of(window) >= slots_.size()) {
        return nullptr;
    }
    const Slot& found = slots_[index_of(window)];
    return found.widget != nullptr ? &found : nullptr;
}

QWidget* QtPlatform::widget(SystemWindow window) const {
    const Slot* found = slot(window);
    return found != nullptr ? found->widget.data() : nullptr;
}

SystemWindow QtPlatform::handle_of(const QObject* object) const {
    if (object == nullptr) {
        return SystemWindow::none;
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].widget == object) {
            return static_cast<SystemWindow>(i + 1);
        }
    }
    return SystemWindow::none;
}

bool QtPlatform::frame_settled(SystemWindow window) const {
    const Slot* found = slot(window);
    return found != nullptr && found->frame_known;
}

// Process.

void QtPlatform::enter_program_directory() {
    QDir::setCurrent(QCoreApplication::applicationDirPath());
}

std::uint32_t QtPlatform::uptime_milliseconds() {
    return uptime_();
}

Size QtPlatform::screen_size() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    return {screen->size().width(), screen->size().height()};
}

void QtPlatform::exit_process(int code) {
    // At once: no static object is destroyed while the QApplication is alive.
    (void)std::fflush(nullptr); // nowhere left to report a failed flush
    std::_Exit(code);
}

} // namespace dravelo::qt
