#include "ui/windowopener.h"

#include "common/paths.h"
#include "common/settings.h"
#include "jobs/failuremessages.h"
#include "ui/imagebrowser.h"
#include "ui/locationfield.h"
#include "ui/pathtarget.h"
#include "ui/recentfolders.h"
#include "ui/windowdrop.h"
#include "ui/windowhost.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>

namespace Orvella {

// The window, browser, settings and host are kept as references and must outlive this object. The
// recent folders menu gets a function instead of a copy, so it reads the list as it stands at each
// call.
WindowOpener::WindowOpener(QMainWindow &window, ImageBrowser &browser, Settings &settings,
    const QString &programFolder, WindowHost &host, std::function<void()> installPackages)
    : QObject(&window)
    , m_window(window)
    , m_browser(browser)
    , m_settings(settings)
    , m_programFolder(programFolder)
    , m_host(host)
    , m_installPackages(std::move(installPackages))
    , m_recent(new RecentFoldersMenu([this] { return m_settings.recentFolders; }, &window))
{
    // Recent Folders follows Open Folder... in the File menu.
    if (auto *file = window.menuBar()->findChild<QMenu *>(QStringLiteral("mnuFile"))) {
        const QList<QAction *> items = file->actions();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i]->objectName() == QLatin1String("mnuOpenFolder")) {
                // insertMenu places the menu before the given action, so the one after Open Folder
                // is passed; null appends when Open Folder is the last item.
                file->insertMenu(i + 1 < items.size() ? items[i + 1] : nullptr, m_recent);
                break;
            }
        }
    }
    connect(m_recent, &RecentFoldersMenu::folderChosen, this, &WindowOpener::openOrReport);
    // Folders are remembered when an image is chosen, not when open() succeeds.
    connect(&browser, &ImageBrowser::imageChosen, this, [this](const QString &folder) {
        m_settings.recentFolders = withRecentFolder(m_settings.recentFolders, folder);
    });
    LocationField *location = browser.location();
    connect(&browser, &ImageBrowser::folderShown, location, &LocationField::showFolder);
    connect(location, &LocationField::pathEntered, this, &WindowOpener::locationEntered);
    window.setAcceptDrops(true);
    // The filter sees the window's own events, which is where drags arrive that no child widget
    // has accepted.
    window.installEventFilter(this);
}

void WindowOpener::chooseFolder()
{
    const QString start = m_browser.folder();
    const QString chosen = m_chooser ? m_chooser(&m_window, start)
                                     : QFileDialog::getExistingDirectory(&m_window,
                                         tr("Open Folder"), start, QFileDialog::ShowDirsOnly);
    if (!chosen.isEmpty())
        openOrReport(chosen);
}

QString WindowOpener::open(const QString &path)
{
    // The path is judged before the browser is touched, so a bad one leaves the current folder in
    // place.
    PathTarget target = classifyPath(path, m_settings.allFormats);
    const QString problem = pathProblem(target, m_settings.allFormats);
    if (!problem.isEmpty())
        return problem;
    // The folder can vanish between the check and this call. Marking the target unreadable makes
    // pathProblem() supply the reason.
    if (!m_browser.setFolder(target.folder, target.file)) {
        target.kind = PathKind::Unreadable; // gone or closed meanwhile
        return pathProblem(target, m_settings.allFormats);
    }
    return {};
}

void WindowOpener::report(const QString &problem)
{
    m_host.showMessage(MessageIcon::Exclamation, problem, JobHost::defaultTitle());
}

void WindowOpener::openOrReport(const QString &path)
{
    const QString problem = open(path);
    if (!problem.isEmpty())
        return report(problem);
    // The keyboard goes on in the folder just opened.
    m_browser.focusImageList();
}

void WindowOpener::locationEntered(const QString &text)
{
    LocationField *location = m_browser.location();
    // Text that yields no path puts the shown folder back into the field. The comparison further
    // down adds a slash to the path, so it relies on folder() ending in one.
    const QString path = pathFromText(text, m_browser.folder());
    if (path.isEmpty())
        return location->showFolder(m_browser.folder());
    // Enter on the folder already shown keeps the current image.
    if (withTrailingSlash(path) == m_browser.folder()) {
        location->showFolder(m_browser.folder());
        return m_browser.focusImageList();
    }
    const QString problem = open(path);
    if (!problem.isEmpty())
        return report(problem); // the typed text stays to be mended
    // On to the images, so that the next keys (Ctrl+A among them) are the
    // window's and not the field's.
    m_browser.focusImageList();
}

bool WindowOpener::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Files and folders only, and not while a job has the browser greyed.
        auto *drag = static_cast<QDropEvent *>(event);
        if (drag->mimeData()->hasUrls() && m_browser.isEnabled())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *dropped = static_cast<QDropEvent *>(event);
        if (!dropped->mimeData()->hasUrls() || !m_browser.isEnabled())
            return false;
        // The program the items came from learns whether they were taken
        // (a file manager keeps a refused move's files where they were).
        if (droppable(firstDroppedPath(*dropped->mimeData())))
            dropped->acceptProposedAction();
        else
            dropped->setDropAction(Qt::IgnoreAction);
        // Handled once the drop has ended, so the program the files came
        // from is not kept waiting on a message or the installer.
        auto copy = std::make_shared<QMimeData>();
        copy->setUrls(dropped->mimeData()->urls());
        QTimer::singleShot(0, this, [this, copy] { drop(*copy); });
        return true;
    }
    default:
        return false;
    }
}

bool WindowOpener::droppable(const QString &path) const
{
    if (path.isEmpty())
        return false;
    const PathTarget target = classifyPath(path, m_settings.allFormats);
    return target.kind == PathKind::Package || pathProblem(target, m_settings.allFormats).isEmpty();
}

void WindowOpener::drop(const QMimeData &data)
{
    const QString path = firstDroppedPath(data);
    if (path.isEmpty()) {
        report(tr("Only files and folders on this computer can be dropped on Orvella."));
        return;
    }
    // Anything but a package is treated like a typed path, including the message when it cannot be
    // opened.
    if (classifyPath(path, m_settings.allFormats).kind != PathKind::Package)
        return openOrReport(path);
    // The copy must be in place before the installer starts; if it fails, the reason is shown and
    // the installer is not run.
    const Result<QString> placed = placePackage(path, m_programFolder);
    if (!placed)
        return report(failureText(placed.error()));
    m_installPackages();
}

} // namespace Orvella
