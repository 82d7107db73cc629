// Test entry point: GoogleTest inside a headless Qt GUI application, so that
// fonts, text drawing and the image plugins behave as in the program.
#include "support/headlessqt.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    const auto runtimeFolder = Orvella::Testing::prepareHeadlessQt();
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
