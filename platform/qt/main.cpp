// The dravelo program: the game on the Qt 6 Widgets backend.
#include "game/program.h"
#include "platform/qt/display_check.h"
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <cstdio>

int main(int /*argc*/, char** argv) {
    if (const auto problem = dravelo::qt::display_problem()) {
        (void)std::fprintf(stderr, "dravelo: %s\n", problem->c_str());
        return 1;
    }
    // The program takes no command line: Qt sees none either.
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    const QApplication application(qt_argc, qt_argv);
    dravelo::qt::QtPlatform platform;
    return dravelo::play_game(platform); // -1 is exit status 255
}
