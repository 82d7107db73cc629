// What the window tests set up alike: the program folder and the photo folder
// below the test's temporary folder, and a main window started on them.
#pragma once

#include "ui/mainwindow.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace Orvella::Testing {

// Empties `root` and makes each of `folders` (paths below it) anew.
inline void renewFolders(const QTemporaryDir &root, const QStringList &folders)
{
    QDir(root.path()).removeRecursively();
    for (const QString &folder : folders)
        QDir().mkpath(folder);
}

// A main window on the program folder and the start folder, started up as at
// a program start (with a path given on the command line, if any).
inline std::unique_ptr<MainWindow> startedWindow(
    const QString &programFolder, const QString &startFolder, const QString &startPath = {})
{
    auto window = std::make_unique<MainWindow>(programFolder, startFolder);
    window->startUp(startPath);
    return window;
}

} // namespace Orvella::Testing
