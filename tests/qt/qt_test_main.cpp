// The Qt tests' main: one QApplication for all of them (QT_QPA_PLATFORM=offscreen from ctest).
#include "tests/qt/offscreen_warnings.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    dravelo::testing::quiet_offscreen_warnings();
    const QApplication application(qt_argc, qt_argv);
    return RUN_ALL_TESTS();
}
