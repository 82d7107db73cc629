#include "ui/mainwindow.h"

#include "common/extrasettings.h"
#include "common/paths.h"
#include "common/settingsfile.h"
#include "frames/packageinstaller.h"
#include "jobs/failuremessages.h"
#include "jobs/startup.h"
#include "ui/backgroundwork.h"
#include "ui/buttonicons.h"
#include "ui/controlaccess.h"
#include "ui/dialogs/extractdialog.h"
#include "ui/framebrowserpane.h"
#include "ui/imagebrowser.h"
#include "ui/locationfield.h"
#include "ui/menumnemonics.h"
#include "ui/panerow.h"
#include "ui/statusreport.h"
#include "ui/toolbarbands.h"
#include "ui/windowaccess.h"
#include "ui/windowhost.h"
#include "ui/windowopener.h"
#include "ui/workspace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace Orvella {

namespace {

// Indexed by the numeric value of ToolBarId, as BuildToolbars does, so the order here has to
// follow that enumeration.
const char *const barNames[] = { "Toolbar1", "Toolbar2", "Toolbar3", "ProgressBand" };

QString barTitle(ToolBarId id)
{
    switch (id) {
    case ToolBarId::General:
        return QObject::tr("General");
    case ToolBarId::Style:
        return QObject::tr("Style");
    case ToolBarId::Settings:
        return QObject::tr("Settings");
    case ToolBarId::Progress:
        break;
    }
    // Progress leaves the switch by its break and gets its title here, which also gives a value
    // outside the cases above a defined result.
    return QObject::tr("Progress");
}

} // namespace

MainWindow::MainWindow(const QString &programFolder, const QString &picturesFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_programFolder(programFolder)
    , m_picturesFolder(picturesFolder)
    , m_work(new BackgroundWork(this))
    , m_host(new WindowHost(this))
    , m_frameBrowser(new FrameBrowserPane(*m_work))
    , m_workSpace(new WorkSpace)
    , m_imageBrowser(new ImageBrowser(m_settings))
    , m_paneRow(new PaneRow(m_frameBrowser, m_workSpace, m_imageBrowser))
    , m_progress(new QProgressBar)
    , m_status(new QLabel)
    , m_report(new StatusReport)
    , m_clock(new QLabel)
    , m_date(new QLabel)
    , m_clockTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Orvella"));
    setCentralWidget(m_paneRow);
    m_frameBrowser->setObjectName(QStringLiteral("Picture4"));
    m_imageBrowser->setObjectName(QStringLiteral("Picture3"));
    m_workSpace->setObjectName(QStringLiteral("picWorkSp"));

    // Once the window is going, a job's questions take their cancel answers
    // at once: no worker can wait on it while it waits for the workers.
    m_work->onStop([this] {
        m_host->setClosing();
        m_host->requestStop();
    });

    BuildMenus();
    buildStatusBar();
    m_stopKey = addStopKey(this);
    addMenuKey(this);
    addCloseKey(this);
    m_opener = new WindowOpener(*this, *m_imageBrowser, m_settings, m_programFolder, *m_host,
        [this] { installPackages(); });

    // A folder without images leaves the preview and CurDir as they were, but
    // no image is current: Save and Create then say "No image loaded.".
    connect(m_imageBrowser, &ImageBrowser::folderShown, this, [this] {
        m_curFile.clear();
        // The picture stays in view, but nothing may name an image that is
        // no longer current (Save would say "No image loaded.").
        if (m_imageBrowser->imageNames().isEmpty()) {
            m_report->clearOutcome();
            m_report->showImage({});
            // Where the eye lands while no picture is in view: how to begin,
            // or why the list is empty.
            if (m_pictures.Picture1.size().isEmpty())
                m_workSpace->showNote(m_imageBrowser->hint());
        }
    });
    connect(m_imageBrowser, &ImageBrowser::imageChosen, this, &MainWindow::imageChosen);
    connect(m_imageBrowser, &ImageBrowser::imageActivated, this,
        [this] { run(Command::CreateThumbnail); });
    connect(m_imageBrowser, &ImageBrowser::closeClicked, this,
        [this] { toggle(Command::ImageBrowserToggle); });
    connect(m_imageBrowser, &ImageBrowser::accessFailed, this, [this](const QString &text) {
        m_host->showMessage(MessageIcon::Critical, text, JobHost::defaultTitle());
    });
    connect(m_frameBrowser, &FrameBrowserPane::closeClicked, this,
        [this] { toggle(Command::FrameBrowserToggle); });
    connect(m_frameBrowser, &FrameBrowserPane::frameClicked, this, &MainWindow::chooseFrame);
    connect(m_workSpace, &WorkSpace::pictureClicked, this, [this] { run(Command::Copy); });
    connect(m_frameBrowser, &FrameBrowserPane::frameActivated, this,
        [this](int category, int position) {
            chooseFrame(category, position);
            run(Command::CreateThumbnail);
        });
    m_host->setPatternChooser([this](const QString &current) { return choosePattern(current); });
    connect(m_host, &WindowHost::progressChanged, this, &MainWindow::showProgress);
    connect(m_host, &WindowHost::progressFinished, this, [this] {
        m_progress->reset();
        setWindowTitle(JobHost::defaultTitle());
    });
}

MainWindow::~MainWindow()
{
    // Before anything is torn down: every worker is told to stop, a question
    // it is waiting on takes its cancel answer, and it has ended.
    m_work->stop();
}

// Gives menu items and toolbar buttons the same route into run. It connects to triggered, which Qt
// emits when the user activates an action but not when setChecked is called, so syncChecks can set
// the marks without running the commands again.
QAction *MainWindow::makeAction(Command command, const QString &text)
{
    auto *action = new QAction(text, this);
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
    return action;
}

// Walks the menu table once, with menu pointing at the menu being filled. Item and Separator
// entries have to lie between a Menu entry and its End, since the pointer is null elsewhere. The
// actions are kept by command for syncChecks and SetBusy, and the top-level menu actions
// separately, so that whole menus can be disabled.
void MainWindow::BuildMenus()
{
    QMenu *menu = nullptr;
    for (const MenuEntry &entry : menuEntries()) {
        switch (entry.kind) {
        case MenuEntryKind::Menu:
            menu = menuBar()->addMenu(tr(entry.caption));
            menu->setObjectName(QLatin1String(entry.name));
            m_topMenus << menu->menuAction();
            break;
        case MenuEntryKind::Item: {
            QAction *action = makeAction(entry.command, tr(entry.caption));
            action->setObjectName(QLatin1String(entry.name));
            if (entry.shortcut)
                action->setShortcut(QKeySequence(QLatin1String(entry.shortcut)));
            action->setCheckable(entry.checkable);
            menu->addAction(action);
            m_menuActions.insert(entry.command, action);
            break;
        }
        case MenuEntryKind::Separator:
            menu->addSeparator();
            break;
        case MenuEntryKind::End:
            menu = nullptr;
            break;
        }
    }
}

void MainWindow::BuildToolbars()
{
    for (int id = 0; id < 4; ++id) {
        auto *bar = new QToolBar(barTitle(ToolBarId(id)), this);
        bar->setObjectName(QLatin1String(barNames[id]));
        bar->setIconSize(QSize(32, 32));
        nameToolBarExtension(bar);
        m_bars[std::size_t(id)] = bar;
    }
    for (const ToolButtonEntry &entry : toolButtonEntries()) {
        QToolBar *bar = toolBar(entry.bar);
        if (entry.style == ButtonStyle::Separator) {
            bar->addSeparator();
            continue;
        }
        QAction *action = makeAction(entry.command, tr(entry.caption));
        action->setObjectName(QLatin1String(entry.key));
        action->setToolTip(tr(entry.toolTip));
        // An effect added to the chain may have no picture of its own.
        action->setIcon(
            entry.picture == ButtonPicture::None ? addedEffectIcon() : buttonIcon(entry.picture));
        action->setCheckable(entry.style == ButtonStyle::Check);
        bar->addAction(action);
        m_buttonActions.insert(entry.command, action);
    }
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setToolTip(tr("Progress of directory processing"));
    m_progress->setAccessibleName(tr("Progress"));
    m_progress->setFixedHeight(17);
    m_progress->setTextVisible(false);
    // Reset, it shows no progress, and a screen reader hears no value.
    installControlAccess();
    m_progress->reset();
    toolBar(ToolBarId::Progress)->addWidget(m_progress);
    applyBands();
}

// Lays the bars out afresh from the settings: all are taken out, then added again in band order.
// Qt does not delete a bar it removes, so the same objects, with their buttons, are reused.
void MainWindow::applyBands()
{
    const BandLayout layout = bandLayout(m_settings);
    for (QToolBar *bar : m_bars)
        removeToolBar(bar);
    for (std::size_t position = 0; position < layout.size(); ++position) {
        const BarBand &band = layout[position];
        // The first band starts the first row anyway; a break is added only ahead of later bands
        // that begin a new row.
        if (position > 0 && band.newRow)
            addToolBarBreak(Qt::TopToolBarArea);
        QToolBar *bar = toolBar(band.bar);
        addToolBar(Qt::TopToolBarArea, bar);
        if (band.bar == ToolBarId::Progress) {
            // Up to its saved width, less where the row is narrower.
            m_progress->setMinimumWidth(32);
            // The 16 taken off leaves the bar narrower than its band, and the floor keeps the
            // maximum from falling below the minimum of 32. A band of 200 gives 184; a band of 40
            // would give 24 and so gets 32.
            m_progress->setMaximumWidth(std::max(32, band.width - 16));
            m_progress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
    }
    // removeToolBar also hides a bar, and adding it back does not show it, so visibility has to be
    // set again from the settings.
    syncChecks();
}

void MainWindow::buildStatusBar()
{
    m_status->setObjectName(QStringLiteral("StatusPanel"));
    m_status->setText(tr("Ready"));
    statusBar()->addWidget(m_status, 1);
    statusBar()->addWidget(m_report, 2);
    statusBar()->addPermanentWidget(m_clock);
    statusBar()->addPermanentWidget(m_date);
    const auto tick = [this] {
        m_clock->setText(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat));
        m_date->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    };
    // Filled once by hand, so the clock and date are not blank until the timer first fires a
    // second later.
    tick();
    connect(m_clockTimer, &QTimer::timeout, this, tick);
    m_clockTimer->start(1000);
}

QString MainWindow::statusText() const
{
    return m_status->text();
}

// Finds a toolbar button by its table key; null when no button has that key.
QAction *MainWindow::buttonAction(const QString &key) const
{
    for (QAction *action : m_buttonActions) {
        if (action->objectName() == key)
            return action;
    }
    return nullptr;
}

void MainWindow::syncChecks()
{
    // Menu check, pressed button and setting always agree.
    for (const CommandEntry &entry : windowCommands()) {
        if (!switchesASetting(entry))
            continue;
        const bool on = settingIsOn(entry, m_settings);
        if (QAction *item = m_menuActions.value(entry.command))
            item->setChecked(on);
        if (QAction *button = m_buttonActions.value(entry.command))
            button->setChecked(on);
    }
    if (!m_bars[0])
        return;
    // So do the tool bars and their switches; a bar without one is always shown.
    for (int id = 0; id < 4; ++id) {
        const CommandEntry *shows = barSwitch(ToolBarId(id));
        toolBar(ToolBarId(id))->setVisible(!shows || settingIsOn(*shows, m_settings));
    }
    const Qt::ToolButtonStyle style = settingIsOn(captionSwitch(), m_settings)
        ? Qt::ToolButtonTextUnderIcon
        : Qt::ToolButtonIconOnly;
    for (QToolBar *bar : m_bars)
        bar->setToolButtonStyle(style);
}

void MainWindow::showPane(Pane pane, bool shown)
{
    switch (pane) {
    case Pane::FrameBrowser:
        m_paneRow->setFrameBrowserShown(shown);
        break;
    case Pane::ImageBrowser:
        m_paneRow->setImageBrowserShown(shown);
        break;
    case Pane::None:
        break;
    }
}

void MainWindow::startUp(const QString &startPath)
{
    setEnabled(false);
    // Settings (defaults written when missing), the frame library scanned
    // before they are read, the saved frame restored.
    m_settings = loadStartupSettings(m_programFolder, m_picturesFolder, m_library, *m_host);
    m_settingsAsLoaded = m_settings;
    BuildToolbars();
    buildFramesMenu();
    m_frameBrowser->setLibrary(&m_library, m_programFolder, m_host);
    m_paneRow->setPaneWidths(m_settings.FrameBrowserWidth, m_settings.ImageBrowserWidth);
    const QString startProblem = startPath.isEmpty() ? QString() : m_opener->open(startPath);
    if (startPath.isEmpty() || !startProblem.isEmpty())
        showLastFolder();
    // Loading stored each pane's flag complemented: one toggle of its switch
    // restores it.
    for (const CommandEntry &entry : commandEntries()) {
        if (entry.pane != Pane::None)
            toggle(entry.command);
    }
    setEnabled(true);
    // Without a window manager "maximised" means nothing: take the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    if (!startProblem.isEmpty())
        m_opener->report(startProblem);
    if (!waitingPackages(m_programFolder).isEmpty())
        installPackages();
    m_imageBrowser->setWatching(true);
    // The keyboard starts among the images, or where a folder is typed when
    // there are none; never on a pane's close button.
    if (m_imageBrowser->imageNames().isEmpty())
        m_imageBrowser->location()->setFocus(Qt::OtherFocusReason);
    else
        m_imageBrowser->focusImageList();
}

void MainWindow::showLastFolder()
{
    // The program folder holds the program's frames and settings, no photos
    // (a first start without photos in the pictures folder names it): the
    // home folder is where a user looks for theirs.
    if (isSameOrBelow(m_settings.CurDir, m_programFolder)) {
        m_imageBrowser->setFolder(QDir::homePath());
        return;
    }
    if (m_imageBrowser->setFolder(m_settings.CurDir))
        return;
    // The last session's folder is gone (deleted, or a disk not plugged in):
    // its nearest parent that is still there, and a word about it.
    const QString gone = QDir::cleanPath(m_settings.CurDir);
    QString parent = gone;
    while (parent != QFileInfo(parent).path()) {
        parent = QFileInfo(parent).path();
        if (m_imageBrowser->setFolder(parent)) {
            m_report->reportOutcome(tr("The folder %1 is no longer there; showing %2")
                                        .arg(gone, m_imageBrowser->folder()));
            return;
        }
    }
}

void MainWindow::installPackages()
{
    frmExtract installer(m_programFolder, m_library, m_settings, *m_work, this);
    installer.exec();
    // The library was scanned again: new frames are offered.
    if (installer.libraryRescanned()) {
        buildFramesMenu();
        m_frameBrowser->setLibrary(&m_library, m_programFolder, m_host);
    }
}

void MainWindow::buildFramesMenu()
{
    auto *frames = findChild<QMenu *>(QStringLiteral("mnuBorder"));
    for (QAction *old : std::as_const(m_frameMenus)) {
        frames->removeAction(old);
        delete old->menu();
    }
    m_frameMenus.clear();
    // A submenu for each numbered category that holds frames, each entry
    // with an underlined letter of its own in its menu.
    QStringList fixed;
    for (const QAction *item : frames->actions())
        fixed << item->text();
    QList<int> shown;
    QStringList names;
    for (int category = 1; category <= m_library.numberedCategoryCount(); ++category) {
        if (!m_library.category(category).frames.isEmpty()) {
            shown << category;
            names << m_library.category(category).name;
        }
    }
    const QStringList titles = withMnemonics(names, mnemonicsOf(fixed));
    for (qsizetype n = 0; n < shown.size(); ++n) {
        const int category = shown[n];
        const FrameLibrary::Category &c = m_library.category(category);
        auto *submenu = new QMenu(titles[n], frames);
        submenu->setObjectName(QStringLiteral("FrameCat%1").arg(category));
        const QStringList entries = withMnemonics(c.frames);
        for (int position = 0; position < c.frames.size(); ++position) {
            QAction *item = submenu->addAction(entries[position]);
            item->setObjectName(QStringLiteral("mnuBorder%1").arg(category));
            item->setCheckable(true);
            item->setData(QPoint(category, position));
            connect(item, &QAction::triggered, this,
                [this, category, position] { chooseFrame(category, position); });
        }
        m_frameMenus << frames->addMenu(submenu);
    }
    syncFrameChecks();
}

// Checks the item whose stored pair equals the library's current frame and clears the others. A
// click makes Qt flip a checkable item by itself, so picking the current frame again would leave
// it unchecked if chooseFrame did not call this afterwards.
void MainWindow::syncFrameChecks()
{
    const QPoint current(m_library.CurCat(), m_library.CurFrame());
    for (QAction *menu : std::as_const(m_frameMenus)) {
        for (QAction *item : menu->menu()->actions())
            item->setChecked(item->data().toPoint() == current);
    }
}

void MainWindow::chooseFrame(int category, int position)
{
    // The selection goes into the library first, since both syncFrameChecks and the toggle below
    // work from the state it leaves.
    m_library.SelectFrame(category, position, m_settings);
    // Choosing a frame means wanting it: the frame effect comes on.
    if (m_settings.UseFrame == 0)
        toggle(Command::SwitchFrame);
    syncFrameChecks();
    m_frameBrowser->showHighlight();
}

// Returns a copy of the settings with the pane widths and toolbar layout read from the live
// widgets; m_settings itself stays unchanged.
Settings MainWindow::settingsToSave() const
{
    Settings s = m_settings;
    // Clamped before narrowing to 16 bits: a width of 40000 is stored as 32767 and does not wrap
    // round to a negative number.
    s.FrameBrowserWidth = qint16(std::clamp(m_paneRow->frameBrowserWidth(), 0, 32767));
    s.ImageBrowserWidth = qint16(std::clamp(m_paneRow->imageBrowserWidth(), 0, 32767));
    if (!m_bars[0])
        return s;
    // The bars in reading order: row by row, left to right. A hidden bar
    // keeps the place it had.
    BandLayout previous = bandLayout(m_settings);
    std::vector<std::pair<QPoint, ToolBarId>> shown;
    for (int id = 0; id < 4; ++id) {
        QToolBar *bar = m_bars[std::size_t(id)];
        if (bar->isVisible())
            shown.push_back({ bar->pos(), ToolBarId(id) });
    }
    // Sorts by y first and by x within a row. Bars at (300, 0), (0, 40) and (0, 0) come out as (0,
    // 0), (300, 0), (0, 40).
    std::sort(shown.begin(), shown.end(), [](const auto &a, const auto &b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    BandLayout layout = previous;
    std::size_t next = 0;
    int lastY = -1;
    // Deals the sorted visible bars into the slots that visible bars held before. With slots
    // General, Style, Settings, Progress, General hidden and the screen showing Settings, Style,
    // then Progress on a second row, the result is General, Settings, Style, Progress, with newRow
    // set for Progress. Both loops use the same visibility test, so next stays within shown as
    // long as the layout names each bar once.
    for (BarBand &band : layout) {
        QToolBar *bar = toolBar(band.bar);
        if (!bar->isVisible())
            continue; // stays where it was
        const auto &[pos, id] = shown[next++];
        QToolBar *placed = toolBar(id);
        band.bar = id;
        band.width = placed->width();
        // lastY starts at -1, so the first visible bar is never marked as opening a new row; a
        // later one is when it sits lower than the bar before it.
        band.newRow = lastY >= 0 && pos.y() > lastY;
        lastY = pos.y();
    }
    storeBandLayout(layout, s);
    return s;
}

// A close during a job is refused and remembered in m_closeWhenIdle; a close without one saves the
// settings and is accepted.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_jobRunning) {
        // Stop first, then save: the window closes once the job has ended.
        // A question the job still asks takes its safe answer.
        m_closeWhenIdle = true;
        m_host->setClosing();
        m_host->requestStop();
        // A question on screen takes its safe answer, as if cancelled.
        for (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this;
             modal = QApplication::activeModalWidget()) {
            // A dialog that refuses to close would stay the active one and keep this loop going
            // for ever, so the loop gives up there.
            if (!modal->close())
                break;
        }
        event->ignore();
        return;
    }
    // Settings are written only when start-up has finished and the window is not busy. The extra
    // settings are saved only if the main file was, and a failure of either is shown but does not
    // keep the window open.
    if (isEnabled() && !m_busy) {
        const Settings toSave = settingsToSave();
        Result<void> saved = INISave(toSave, m_programFolder);
        if (saved)
            saved = saveExtraSettings(toSave, m_programFolder, m_settingsAsLoaded);
        if (!saved) {
            QMessageBox::warning(this, JobHost::defaultTitle(),
                tr("The settings could not be saved:\n%1").arg(failureText(saved.error())));
        }
    }
    m_imageBrowser->setWatching(false);
    m_clockTimer->stop();
    event->accept();
}

void MainWindow::SetBusy(bool enabled)
{
    m_busy = !enabled;
    m_stopKey->setEnabled(!enabled);
    for (auto it = m_menuActions.cbegin(); it != m_menuActions.cend(); ++it)
        it.value()->setEnabled(enabled || commandEntry(it.key())->allowedWhileBusy);
    // A menu stays open to what it still offers during a job (File > Exit).
    for (QAction *menu : std::as_const(m_topMenus)) {
        const QList<QAction *> items = menu->menu()->actions();
        menu->setEnabled(enabled || std::any_of(items.cbegin(), items.cend(), [](QAction *item) {
            return !item->isSeparator() && item->isEnabled();
        }));
    }
    for (auto it = m_buttonActions.cbegin(); it != m_buttonActions.cend(); ++it)
        it.value()->setEnabled(enabled || commandEntry(it.key())->allowedWhileBusy);
    m_imageBrowser->setEnabled(enabled);
    m_frameBrowser->setEnabled(enabled);
    m_workSpace->setPictureVisible(enabled);
    m_status->setText(tr("Ready"));
    m_host->clearStop();
}

void MainWindow::showProgress(int position, int count, const QString &text)
{
    // A run that started minimised counts in the caption only, even once the
    // window is restored; otherwise the bar counts position of count.
    if (m_runMinimized) {
        setWindowTitle(text + QStringLiteral(" - ") + JobHost::defaultTitle());
        return;
    }
    // The range goes first because QProgressBar ignores a value outside it. A count of 0 is raised
    // to 1, since a range of 0 to 0 would turn the bar into an endless busy indicator.
    m_progress->setRange(0, std::max(1, count));
    m_progress->setValue(position);
    m_status->setText(text);
}

// pictureShown is emitted after the work space has been given the picture, so whoever listens
// finds it already in place.
void MainWindow::showPicture()
{
    m_workSpace->showPicture(TakeImage(m_pictures.Picture1).fullSizeImage());
    Q_EMIT pictureShown();
}

void MainWindow::reportError(const QString &text)
{
    m_host->showMessage(MessageIcon::Exclamation, text, JobHost::defaultTitle());
}

} // namespace Orvella
