// What the window tests set up alike: the program folder and the photo folder
// below the test's temporary folder, and a main window started on them.
#pragma once

#include "ui/mainwindow.h"
#include "ui/windowhost.h"

#include <QDir>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace Orvella::Testing {

// A main window on the program folder and the start folder, started up as at
// a program start (with a path given on the command line, if any).
inline std::unique_ptr<MainWindow> startedWindow(
    const QString &programFolder, const QString &startFolder, const QString &startPath = {})
{
    auto window = std::make_unique<MainWindow>(programFolder, startFolder);
    window->startUp(startPath);
    return window;
}

// Calls `act` on the user-interface thread when a run of the window reports
// `position`, while the job's thread waits for it to return: however busy the
// machine, the run cannot get past that point before `act` has been done.
inline void whenRunReaches(MainWindow &window, int position, std::function<void()> act)
{
    QObject::connect(
        &window.host(), &WindowHost::progressChanged, &window.host(),
        [&window, position, act](int reached) {
            if (reached == position)
                QMetaObject::invokeMethod(&window, act, Qt::BlockingQueuedConnection);
        },
        Qt::DirectConnection);
}

// The base of a window test class: one temporary folder for the whole class,
// with "program" (the program folder) and "photos" below it. A class whose
// tests must not see each other's files calls renewFolders() from its init().
class WindowTest : public QObject
{
protected:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString programFolder() const { return path(QStringLiteral("program")); }
    QString photos() const { return path(QStringLiteral("photos")); }
    // The photo folder as the window names a folder: with its trailing slash.
    QString photoFolder() const { return photos() + QLatin1Char('/'); }

    // Empties the temporary folder, then makes the program folder, the photo
    // folder and each of `more` (paths relative to the temporary folder).
    void renewFolders(const QStringList &more = {}) const
    {
        QDir(m_dir.path()).removeRecursively();
        for (const QString &folder : QStringList { programFolder(), photos() })
            QDir().mkpath(folder);
        for (const QString &folder : more)
            QDir().mkpath(path(folder));
    }

    // A main window on the program folder, started up on the photo folder
    // (or on `startPath`, as given on the command line).
    std::unique_ptr<MainWindow> startWindow(const QString &startPath = {}) const
    {
        return startedWindow(programFolder(), photos(), startPath);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace Orvella::Testing
