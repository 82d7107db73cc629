#pragma once

#include "common/result.h"
#include "common/settings.h"
#include "frames/framelibrary.h"
#include "imaging/workingpictures.h"
#include "jobs/singleimage.h"
#include "ui/commandtable.h"
#include "ui/dialogs/dialoghelp.h"

#include <QHash>
#include <QMainWindow>

#include <array>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;
class QToolBar;

namespace Orvella {

class BackgroundWork;
class FrameBrowserPane;
class HelpWindow;
class ImageBrowser;
class PaneRow;
class StatusReport;
class WindowHost;
class WindowOpener;
class WorkSpace;

// The main window (frmMain): tool bars, the row of panes and the status bar.
// It owns the settings, the frame library and the picture on show, and runs
// every command. Jobs (making a thumbnail, saving, a folder run, the album)
// run on a worker thread on copies of the settings and pictures of their
// own; the window greys its commands meanwhile (SetBusy) and takes the
// result when the job ends. Used on the user-interface thread only.
class MainWindow : public QMainWindow, public HelpPages
{
    Q_OBJECT

public:
    MainWindow(
        const QString &programFolder, const QString &picturesFolder, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The interactive start-up, in order: settings (written when missing),
    // frame library, settings read, tool bars, the image browser at CurDir,
    // the panes as saved; then the window is enabled and shown, waiting frame
    // packages are installed and the folder watch starts. Given a path, the
    // window opens on that folder or image instead of CurDir (and says why
    // when it cannot).
    void startUp(const QString &startPath = QString());

    // The help folder, for F1 in the window's dialogs.
    QString helpPagesFolder() const override;

    // Runs a command as its menu item or button would (None does nothing).
    void run(Command command);

    void SetBusy(bool enabled);
    bool busy() const { return m_busy; }
    bool jobRunning() const { return m_jobRunning; }

    const Settings &settings() const { return m_settings; }
    QAction *menuAction(Command command) const { return m_menuActions.value(command); }
    QAction *buttonAction(Command command) const { return m_buttonActions.value(command); }
    // The tool-bar button of that name ("DoStop", ...).
    QAction *buttonAction(const QString &key) const;
    QToolBar *toolBar(ToolBarId id) const { return m_bars[std::size_t(id)]; }
    FrameBrowserPane *frameBrowser() const { return m_frameBrowser; }
    const FrameLibrary &library() const { return m_library; }
    // The category submenus of the Frames menu.
    const QList<QAction *> &frameMenus() const { return m_frameMenus; }
    PaneRow *paneRow() const { return m_paneRow; }
    ImageBrowser *imageBrowser() const { return m_imageBrowser; }
    WorkSpace *workSpace() const { return m_workSpace; }
    WindowOpener *opener() const { return m_opener; }
    WindowHost &host() const { return *m_host; }
    BackgroundWork &backgroundWork() const { return *m_work; }
    QString currentFile() const { return m_curFile; }
    QString statusText() const;
    StatusReport *statusReport() const { return m_report; }

    // The settings as saving would write them: the record with the window's
    // pane widths, visibilities and tool-bar bands.
    Settings settingsToSave() const;

Q_SIGNALS:
    // A job has ended and the window shows its result.
    void jobFinished();
    // The work space shows a new picture (a preview or a job's result).
    void pictureShown();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The table of commands runs the window's own steps.
    friend std::span<const CommandEntry> commandEntries();

    void BuildMenus();
    void BuildToolbars();
    void applyBands();
    void buildStatusBar();
    void syncChecks();
    QAction *makeAction(Command command, const QString &text);

    // Switches the setting of a command that has one (see commandEntries()).
    void toggle(Command command);
    void showPane(Pane pane, bool shown);
    void copy();
    void paste();
    void print();
    void showHelp(Result<void> (HelpWindow::*show)());
    // Opens a settings dialog over the window; it stores into the settings
    // on OK only.
    template<typename Dialog, typename... Args> void openDialog(Args &&...args)
    {
        Dialog dialog(std::forward<Args>(args)..., this);
        dialog.exec();
    }
    // An effect's settings dialog previews its effect on the current image.
    template<typename Dialog> void openEffectDialog()
    {
        openDialog<Dialog>(m_settings, m_curFile, m_programFolder, *m_work);
    }
    void thumbnailSettings();
    void goToLocation();
    QString choosePattern(const QString &current);

    void imageChosen(const QString &folder, const QString &fileName);
    // Loads the current image. What the program chose on its own (the first
    // image of a folder just opened) says a failure in the status bar and the
    // work space instead of a message box the user never asked for.
    enum class Choice { ByUser, OnItsOwn };
    void preview(Choice choice = Choice::ByUser);
    void createThumbnail();
    void makePicture(SingleImageSteps steps);
    void save();
    void reloadCurrent();
    void processFolder();
    // The album of the current folder; `tree`: with every folder below it.
    void makeAlbum(bool tree);
    // Shows the last session's folder, or its nearest parent still there.
    void showLastFolder();
    void installPackages();
    void buildFramesMenu();
    void chooseFrame(int category, int position);
    void syncFrameChecks();
    bool hasImage();
    // Says so and is true when a job on these settings would write into the
    // program folder.
    bool writesIntoProgramFolder(const Settings &settings);

    // Runs `work` (a job started with runJob) on a worker of the window's
    // background work while the commands are greyed, and hands its result to
    // `done` on this thread once the window is usable again.
    template<typename Result>
    void runOnWorkerWhileBusy(
        std::function<Result()> work, std::function<void(std::optional<Result>)> done);
    // A run over the current folder (a folder run, an album): its problems
    // listed at the end, the picture shown again, a beep and a report as
    // `outcome` says.
    template<typename Result>
    void runOverFolder(std::function<Result(JobContext &)> work,
        std::function<std::pair<bool, QString>(const Result &)> outcome);
    void jobEnded();
    void showProgress(int position, int count, const QString &text);
    void showPicture();
    void takePicture(WorkingPictures pictures);
    void dropPicture();
    void reportError(const QString &text);

    QString m_programFolder;
    QString m_picturesFolder;
    Settings m_settings;
    // As read at the start: what the session changed is what differs from it.
    Settings m_settingsAsLoaded;
    FrameLibrary m_library;
    WorkingPictures m_pictures; // what the work space shows
    QString m_curFile;
    BackgroundWork *m_work; // first made, first stopped
    WindowHost *m_host;
    HelpWindow *m_help = nullptr; // made on first need

    FrameBrowserPane *m_frameBrowser;
    WorkSpace *m_workSpace;
    ImageBrowser *m_imageBrowser;
    PaneRow *m_paneRow;
    WindowOpener *m_opener = nullptr;
    std::array<QToolBar *, 4> m_bars {};
    QProgressBar *m_progress;
    QLabel *m_status;
    StatusReport *m_report; // what the last command did
    QLabel *m_clock;
    QLabel *m_date;
    QTimer *m_clockTimer;
    QHash<Command, QAction *> m_menuActions;
    QHash<Command, QAction *> m_buttonActions;
    QList<QAction *> m_topMenus;
    QList<QAction *> m_frameMenus; // the category submenus of the Frames menu

    bool m_busy = false;
    QAction *m_stopKey = nullptr; // Escape, the window's while a job runs
    bool m_jobRunning = false;
    bool m_closeWhenIdle = false;
    bool m_runMinimized = false; // taken when a job starts: where its progress shows
    quint64 m_previewGeneration = 0;
};

} // namespace Orvella
