#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMainWindow;
class QMimeData;

namespace Orvella {

class ImageBrowser;
class RecentFoldersMenu;
class WindowHost;
struct Settings;

// The ways into a folder besides the image browser's own lists: File > Open
// Folder..., the location field, File > Recent Folders, drag and drop on the
// window and the path the window is started on. Each ends where a choice in
// the folder list would: the folder shown and its first image current, or
// the image named current. A path that leads nowhere usable is told, with
// the reason, and nothing changes. A dropped frame package is installed at
// once (`installPackages`, the installer window).
//
// The folders whose images become current are remembered, most recent
// first, in the settings it is given (which outlive it). Used on the
// user-interface thread only.
class WindowOpener : public QObject
{
    Q_OBJECT

public:
    // Asks for a folder, starting at `start`; empty when cancelled.
    using FolderChooser = std::function<QString(QWidget *parent, const QString &start)>;

    WindowOpener(QMainWindow &window, ImageBrowser &browser, Settings &settings,
        const QString &programFolder, WindowHost &host, std::function<void()> installPackages);

    // File > Open Folder...: the desktop's folder chooser (Qt's, native where
    // the platform offers one), unless another chooser is given.
    void chooseFolder();
    void setFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }

    // Goes to the folder or image at `path`; returns why it cannot (and then
    // changes nothing), empty when it went there. Shows nothing.
    QString open(const QString &path);
    // Shows a problem that open() returned.
    void report(const QString &problem);

    RecentFoldersMenu *recentFoldersMenu() const { return m_recent; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void locationEntered(const QString &text);
    void openOrReport(const QString &path);
    // Whether a drop of `path` opens or installs something (else it is
    // refused, with the reason).
    bool droppable(const QString &path) const;
    void drop(const QMimeData &data);

    QMainWindow &m_window;
    ImageBrowser &m_browser;
    Settings &m_settings;
    QString m_programFolder;
    WindowHost &m_host;
    std::function<void()> m_installPackages;
    FolderChooser m_chooser;
    RecentFoldersMenu *m_recent;
};

} // namespace Orvella
