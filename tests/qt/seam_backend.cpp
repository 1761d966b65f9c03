// The seam's contract on the Qt backend, in this process on Qt's offscreen platform. The player's
// input goes the window system's way, through the QWindow (QTest), so that a modal box blocks it
// as it blocks a player; a message box is answered from a timer of its own event loop.
#include "platform/qt/qt_platform.h"
#include "tests/qt/player_input.h"
#include "tests/seam/conformance.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <type_traits>
#include <variant>

namespace dravelo::seam {
namespace {

// How often the player looks for the box it is to answer.
constexpr int kTickMs = 2;
// How long the window system may go on delivering before the backend is taken to be settled.
constexpr int kSettleMs = 30;

class QtBackend final : public Backend {
  public:
    Platform& platform() override { return platform_; }

    void settle() override {
        QCoreApplication::processEvents();
        QTest::qWait(kSettleMs);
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

    void press(Key key, Modifiers modifiers) override {
        // Keys go where a keyboard's go: to the window that holds the keyboard focus.
        QWindow* window = QGuiApplication::focusWindow();
        if (window == nullptr) {
            ADD_FAILURE() << "no window holds the keyboard";
            return;
        }
        QTest::keyClick(window, testing::qt_key(key, modifiers), testing::qt_modifiers(modifiers));
    }

    void type(std::string_view ascii) override {
        for (const char character : ascii) {
            QWindow* window = QGuiApplication::focusWindow();
            if (window == nullptr) {
                ADD_FAILURE() << "no window holds the keyboard";
                return;
            }
            QTest::keyClick(window, character);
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
};

} // namespace

std::unique_ptr<Backend> make_backend() {
    return std::make_unique<QtBackend>();
}

} // namespace dravelo::seam
