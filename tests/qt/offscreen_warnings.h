// Qt's offscreen platform warns, for every window, that it cannot do what only a window manager
// does; that says nothing about the backend, so programs that drive it offscreen silence just that.
#pragma once

#include <QString>
#include <QtGlobal>

namespace dravelo::testing {

inline QtMessageHandler& qt_default_message_handler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void pass_all_but_offscreen_warnings(QtMsgType type, const QMessageLogContext& context,
                                            const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QStringLiteral("This plugin does not support"))) {
        return;
    }
    qt_default_message_handler()(type, context, message);
}

// Installs the filter in front of Qt's own handler.
inline void quiet_offscreen_warnings() {
    qt_default_message_handler() = qInstallMessageHandler(pass_all_but_offscreen_warnings);
}

} // namespace dravelo::testing
