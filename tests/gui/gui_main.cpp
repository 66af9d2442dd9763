#include <gtest/gtest.h>

#include <QApplication>

#include "picture/side_by_side.h"

int main(int argc, char** argv)
{
    // Window tests need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Every picture, however small, is drawn side by side on three threads,
    // so that every test of a picture checks the threads' work too.
    kestrune::setPictureThreads(3, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
