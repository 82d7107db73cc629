// Entry point of the window's test program: `window_tests NAME [QTest
// arguments]` runs the class registered under NAME as QTEST_MAIN would.
#include "support/headlessqt.h"
#include "support/windowtests.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <map>
#include <string>

namespace Orvella::Testing {

namespace {

// Runs one registered test class per process, chosen by the first argument. Static initialisers in
// the test sources call registerWindowTest(), which files each class under a name cut from its
// source path; main() looks the name up, creates the application and then the test object. The map
// is a function-local static, so it exists by the time the first initialiser asks for it.
std::map<std::string, WindowTestClass> &registry()
{
    static std::map<std::string, WindowTestClass> classes;
    return classes;
}

// "…/ui/aboutdialog_test.cpp" -> "aboutdialog".
std::string nameOfSource(std::string_view sourceFile)
{
    const auto slash = sourceFile.find_last_of('/');
    if (slash != std::string_view::npos)
        sourceFile.remove_prefix(slash + 1);
    // The order matters: "aboutdialog_test.cpp" must lose ".cpp" before it ends in "_test".
    for (std::string_view suffix : { std::string_view(".cpp"), std::string_view("_test") }) {
        if (sourceFile.ends_with(suffix))
            sourceFile.remove_suffix(suffix.size());
    }
    return std::string(sourceFile);
}

} // namespace

bool registerWindowTest(std::string_view sourceFile, WindowTestClass testClass)
{
    // When a name comes twice, emplace() keeps the class already there and the result is false.
    return registry().emplace(nameOfSource(sourceFile), std::move(testClass)).second;
}

QString shippedHelp()
{
    return QStringLiteral(ORVELLA_SHIPPED_HELP);
}

} // namespace Orvella::Testing

int main(int argc, char **argv)
{
    using Orvella::Testing::registry;
    const auto found = argc > 1 ? registry().find(argv[1]) : registry().end();
    if (found == registry().end()) {
        std::fprintf(stderr, "Usage: %s NAME [QTest arguments]\nNAME is one of:\n", argv[0]);
        for (const auto &entry : registry())
            std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    // QTest sees the program name followed by its own arguments.
    argv[1] = argv[0];
    --argc;
    ++argv;

    const auto runtimeFolder = Orvella::Testing::prepareHeadlessQt();
    if (found->second.beforeApplication)
        found->second.beforeApplication();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after `app`, so the test object is destroyed while the application still exists.
    const std::unique_ptr<QObject> test = found->second.make();
    return QTest::qExec(test.get(), argc, argv);
}
