// The seam's contract on the Qt backend, in this process on Qt's offscreen platform. The player's
// input goes the window system's way, through the QWindow (QTest), so that a modal box blocks it
// as it blocks a player; a message box is answered from a timer of its own event loop.
#include "platform/qt/qt_platform.h"
#include "tests/qt/player_input.h"
#include "tests/seam/conformance.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <type_traits>
#include <variant>

namespace dravelo::seam {
namespace {

// How often the player looks for the box it is to answer.
constexpr int kTickMs = 2;
// Round trips after which a window system that still delivers something each time counts as one
// that never settles.
constexpr int kMostRoundTrips = 10'000;

// Counts what Qt delivers, to any object, between two round trips; and sees the marker back.
class Delivery final : public QObject {
  public:
    // Posts the marker behind everything pending, and lets Qt deliver until it is back; true when
    // nothing else came meanwhile.
    bool round_trip() {
        delivered_ = 0;
        back_ = false;
        QCoreApplication::postEvent(this, new QEvent(marker_));
        while (!back_) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return delivered_ == 0;
    }

  protected:
    bool event(QEvent* event) override {
        if (event->type() == marker_) {
            back_ = true;
            return true;
        }
        return QObject::event(event);
    }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // A timer going off is no input; what it makes happen is delivered as events of their own.
        if (event->type() != marker_ && event->type() != QEvent::Timer) {
            ++delivered_;
        }
        return false;
    }

  private:
    static inline const auto marker_ = static_cast<QEvent::Type>(QEvent::registerEventType());
    int delivered_ = 0;
    bool back_ = false;
};

class QtBackend final : public Backend {
  public:
    Platform& platform() override { return platform_; }

    // Settled once a round trip through Qt's queues delivers nothing but its marker. On the
    // offscreen platform everything the window system has for the program waits in Qt's own
    // queues, and there is no server that could send more later: the platform plugin queues
    // activation, focus and exposure in the window system queue at once, and input from QTest is
    // delivered before its call returns. Each pass of processEvents delivers all that the window
    // system queue holds, and the posted events queued before the marker; so when the pass that
    // brings the marker back has delivered nothing else, neither queue held anything. Widgets
    // that `destroy` has let go are deleted first, as the message loop would delete them.
    void settle() override {
        QCoreApplication::instance()->installEventFilter(&delivery_);
        int trips = 0;
        do {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } while (!delivery_.round_trip() && ++trips < kMostRoundTrips);
        QCoreApplication::instance()->removeEventFilter(&delivery_);
        EXPECT_LT(trips, kMostRoundTrips) << "the window system never settled";
    }

    void click(SystemWindow control) override {
        const QWidget* target = platform_.widget(control);
        if (target == nullptr) {
            ADD_FAILURE() << "no widget to click";
            return;
        }
        const QWidget* window = target->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          target->mapTo(window, target->rect().center()));
    }

    // Keys go where a keyboard's go: to the window that holds the keyboard focus, and nowhere
    // while none does.
    void press(Key key, Modifiers modifiers) override {
        if (QWindow* window = QGuiApplication::focusWindow()) {
            QTest::keyClick(window, testing::qt_key(key, modifiers),
                            testing::qt_modifiers(modifiers));
        }
    }

    void type(std::string_view ascii) override {
        for (const char character : ascii) {
            if (QWindow* window = QGuiApplication::focusWindow()) {
                QTest::keyClick(window, character);
            }
        }
    }

    void click_close_box(SystemWindow window) override {
        if (QWidget* top = platform_.widget(window)) {
            testing::request_close(*top);
        }
    }

    void answer_next_box(BoxScript script) override {
        // Armed now, it looks from whichever loop runs, the box's own once it is open.
        auto* watch = new QTimer(&timers_);
        watch->setInterval(kTickMs);
        QObject::connect(watch, &QTimer::timeout, watch, [this, watch, script] {
            // A box that is not task-modal is no modal widget: the active window is the box.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            watch->stop();
            watch->deleteLater();
            const QPointer<QMessageBox> open = box;
            for (const WhileOpen& each : script.while_open) {
                play(each);
            }
            if (!open.isNull() && open->isVisible()) {
                testing::close_box(*open, script.answer);
            }
        });
        watch->start();
    }

    std::vector<SystemWindow> stacking(SystemWindow window) override {
        std::vector<SystemWindow> order;
        if (const QWidget* parent = platform_.widget(window)) {
            for (const QObject* child : parent->children()) {
                const SystemWindow handle = platform_.handle_of(child);
                if (handle != SystemWindow::none) {
                    order.push_back(handle);
                }
            }
            std::reverse(order.begin(), order.end()); // Qt keeps a widget's children bottom first
        }
        return order;
    }

    // The line as the box's own font metrics give it, and the edges as Qt has drawn them: the rows
    // of the box's picture, down its middle, that are not the white it is filled with. The light
    // sides of a sunken edge are drawn in the palette's Light, white in many styles: for the
    // picture the box gets a palette whose Light and Midlight are coloured.
    std::optional<DrawnEdit> drawn_edit(SystemWindow edit_box) override {
        auto* const edit = qobject_cast<QLineEdit*>(platform_.widget(edit_box));
        if (edit == nullptr || !edit->isVisible()) {
            ADD_FAILURE() << "no edit box shown";
            return DrawnEdit{};
        }
        const QPalette kept = edit->palette();
        QPalette marked = kept;
        for (const QPalette::ColorRole role : {QPalette::Light, QPalette::Midlight}) {
            marked.setColor(role, QColor(Qt::red));
        }
        edit->setPalette(marked);
        const QImage picture = edit->grab().toImage();
        edit->setPalette(kept);
        const int x = picture.width() / 2;
        const QRgb inside = picture.pixel(x, picture.height() / 2);
        int above = 0;
        while (above < picture.height() && picture.pixel(x, above) != inside) {
            ++above;
        }
        int below = 0;
        while (below < picture.height() &&
               picture.pixel(x, picture.height() - 1 - below) != inside) {
            ++below;
        }
        const double ratio = picture.devicePixelRatio();
        return DrawnEdit{edit->fontMetrics().height(),
                         static_cast<std::int32_t>(std::lround((above + below) / ratio))};
    }

  private:
    void play(const WhileOpen& attempt) {
        std::visit(
            [this](const auto& each) {
                using Attempt = std::decay_t<decltype(each)>;
                if constexpr (std::is_same_v<Attempt, ClickControl>) {
                    click(each.control);
                } else if constexpr (std::is_same_v<Attempt, PressKey>) {
                    press(each.key, each.modifiers);
                } else {
                    platform_.post_quit(each.code);
                }
            },
            attempt);
        QCoreApplication::processEvents();
    }

    qt::QtPlatform platform_;
    QObject timers_; // the box watches go with the backend
    Delivery delivery_;
};

} // namespace

std::unique_ptr<Backend> make_backend() {
    return std::make_unique<QtBackend>();
}

} // namespace dravelo::seam
