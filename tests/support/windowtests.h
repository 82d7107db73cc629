// The window's Qt Test classes share one program: each file registers its
// class under the file's name ("aboutdialog" for aboutdialog_test.cpp), and
// the program runs the class its first argument names, in a process of its
// own as QTest expects. One program instead of one per file saves a link and
// a moc step per file on every fresh build.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>

namespace Orvella::Testing {

struct WindowTestClass
{
    std::function<std::unique_ptr<QObject>()> make;
    // Set-up that must come before the application exists (screen settings).
    std::function<void()> beforeApplication;
};

// Registers a class under the name of the file that holds it; returns a
// value so that it can initialise a static.
bool registerWindowTest(std::string_view sourceFile, WindowTestClass testClass);

// The help as the build copies it beside the program, with the formats of the
// format table filled in.
QString shippedHelp();

template<typename TestObject> WindowTestClass windowTestClassOf()
{
    WindowTestClass testClass;
    testClass.make = [] { return std::make_unique<TestObject>(); };
    if constexpr (requires { TestObject::initMain(); })
        testClass.beforeApplication = [] { TestObject::initMain(); };
    return testClass;
}

} // namespace Orvella::Testing

// In place of QTEST_MAIN: a static initialiser adds the class to the program.
#define ORVELLA_WINDOW_TEST(TestObject)                                                            \
    static const bool orvellaWindowTestRegistered##TestObject                                      \
        = Orvella::Testing::registerWindowTest(                                                    \
            __FILE__, Orvella::Testing::windowTestClassOf<TestObject>());
