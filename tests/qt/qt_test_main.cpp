// The Qt tests' main: one QApplication for all of them (QT_QPA_PLATFORM=offscreen from ctest).
#include <QApplication>
#include <gtest/gtest.h>

namespace {

QtMessageHandler qt_default_handler = nullptr;

// The offscreen platform says for every window that it cannot do what only a window manager
// does; that says nothing about the backend.
void quiet_handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QStringLiteral("This plugin does not support"))) {
        return;
    }
    qt_default_handler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    qt_default_handler = qInstallMessageHandler(quiet_handler);
    QApplication application(qt_argc, qt_argv);
    return RUN_ALL_TESTS();
}
