// The window's commands: routing, switches, and the jobs it runs off the
// user-interface thread.
#include "ui/mainwindow.h"

#include "album/album.h"
#include "common/paths.h"
#include "common/runmemory.h"
#include "jobs/effectchain.h"
#include "jobs/folderprocessing.h"
#include "jobs/heldmessages.h"
#include "jobs/jobcontext.h"
#include "jobs/jobmessages.h"
#include "jobs/jobstart.h"
#include "jobs/outputnaming.h"
#include "jobs/singleimage.h"
#include "ui/backgroundwork.h"
#include "ui/clipboard.h"
#include "ui/dialogs/imagesettingsdialog.h"
#include "ui/dialogs/patterndialog.h"
#include "ui/helpwindow.h"
#include "ui/imagebrowser.h"
#include "ui/locationfield.h"
#include "ui/panerow.h"
#include "ui/printing.h"
#include "ui/statusreport.h"
#include "ui/windowhost.h"
#include "ui/windowopener.h"
#include "ui/workspace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>

namespace Orvella {

void MainWindow::run(Command command)
{
    const CommandEntry *entry = commandEntry(command);
    if (!entry)
        return;
    if (entry->handler)
        entry->handler(*this);
    else
        toggle(command);
}

void MainWindow::thumbnailSettings()
{
    openDialog<frmImageSet>(m_settings);
    // The list follows the more-formats switch (choosing again when it
    // changed); the preview takes the new size.
    if (!m_imageBrowser->checkFolder() && !m_curFile.isEmpty())
        preview();
}

void MainWindow::goToLocation()
{
    if (m_settings.ShowImageBrowser != 1)
        toggle(Command::ImageBrowserToggle);
    m_imageBrowser->location()->focusForTyping();
}

QString MainWindow::choosePattern(const QString &)
{
    // Asked by a job whose pattern file is missing: the dialog edits the
    // window's settings as always, and the job goes on with the chosen file.
    frmPatSet dialog(m_settings, m_curFile, m_programFolder, *m_work, this);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return m_settings.PatFile;
}

void MainWindow::copy()
{
    if (!m_pictures.Picture1.size().isEmpty())
        copyPicture(TakeImage(m_pictures.Picture1).fullSizeImage());
}

void MainWindow::paste()
{
    const Result<QImage, PasteProblem> pasted = pastedPicture();
    if (!pasted && pasted.error() == PasteProblem::TooLarge) {
        reportError(tr("The picture on the clipboard is too large to paste."));
        return;
    }
    if (!pasted) {
        QApplication::beep();
        return;
    }
    // The pasted picture keeps its own size.
    PictureBuffer picture(WorkspaceColour, true);
    SetPicture(picture, Picture(*pasted));
    picture.setAutoSize(false);
    m_pictures.Picture1 = std::move(picture);
    showPicture();
}

void MainWindow::print()
{
    const Result<void> printed
        = printPicture(TakeImage(m_pictures.Picture1).fullSizeImage(), twipsPerPixel(screen()));
    if (!printed)
        reportError(failureText(printed.error()));
}

QString MainWindow::helpPagesFolder() const
{
    return helpFolder(m_programFolder);
}

void MainWindow::showHelp(Result<void> (HelpWindow::*show)())
{
    if (!m_help)
        m_help = new HelpWindow(helpFolder(m_programFolder), this);
    const Result<void> shown = (m_help->*show)();
    if (!shown)
        reportError(failureText(shown.error()));
}

void MainWindow::toggle(Command command)
{
    const CommandEntry *entry = commandEntry(command);
    if (!entry || !switchesASetting(*entry))
        return;
    if (entry->effectKey) {
        const SwitchKey key { entry->effectKey };
        setSwitch(m_settings, key, effectSwitchedOn(switchValue(m_settings, key)) ? 0 : 1);
        syncChecks();
        return;
    }
    qint16 &flag = m_settings.*entry->setting;
    switch (toggleOf(*entry)) {
    case Toggle::Effect:
        // A ticked effect goes off, also one a hand-edited file set to 2.
        flag = effectSwitchedOn(flag) ? 0 : 1;
        break;
    case Toggle::Pane:
        flag = toggledPaneFlag(flag);
        showPane(entry->pane, flag == 1);
        break;
    case Toggle::Bar:
    case Toggle::Captions:
        flag = qint16(1 - int(flag)); // syncChecks() shows what it switched
        break;
    case Toggle::None:
        return;
    }
    syncChecks();
}

bool MainWindow::hasImage()
{
    if (m_pictures.source.isEmpty() || m_curFile.isEmpty()) {
        m_host->showMessage(MessageIcon::None, noImageMessage(), JobHost::defaultTitle());
        return false;
    }
    return true;
}

// What a thumbnail job hands back to the window.
struct PictureOutcome
{
    WorkingPictures pictures;
    bool made = false;
};

// What a preview hands back: its problems wait for the window to show them.
struct PreviewOutcome
{
    PictureOutcome picture;
    QList<HeldMessagesHost::Message> messages;
};

void MainWindow::imageChosen(const QString &folder, const QString &fileName)
{
    m_settings.CurDir = folder;
    m_curFile = fileName;
    m_report->clearOutcome();
    preview(m_imageBrowser->choosingOnItsOwn() ? Choice::OnItsOwn : Choice::ByUser);
}

void MainWindow::preview(Choice choice)
{
    // Loading runs off the user-interface thread; only the newest request
    // is shown when several overlap (quick clicks through a folder).
    const quint64 generation = ++m_previewGeneration;
    const Settings settings = m_settings;
    const QString file = m_curFile;
    const QString programFolder = m_programFolder;
    m_work->run<PreviewOutcome>(
        this,
        [settings, file, programFolder] {
            PreviewOutcome outcome;
            HeldMessagesHost host;
            outcome.picture.made = runJob(
                settings, file, programFolder, host,
                [](JobContext &job) { return runSingleImage(job, SingleImageSteps::Load).made; },
                &outcome.picture.pictures);
            outcome.messages = host.takeMessages();
            return outcome;
        },
        [this, generation, choice](std::optional<PreviewOutcome> outcome, const QString &failure) {
            if (!outcome) {
                reportError(unexpectedErrorMessage(failure));
                return;
            }
            if (generation != m_previewGeneration)
                return;
            if (outcome->picture.made)
                takePicture(std::move(outcome->picture.pictures));
            else
                dropPicture();
            if (choice == Choice::OnItsOwn && !outcome->messages.isEmpty()) {
                // One line: the message's lines (a CR breaks them) side by side.
                QStringList lines = outcome->messages.first().text.split(QLatin1Char('\r'));
                for (QString &line : lines)
                    line = line.trimmed();
                lines.removeAll(QString());
                const QString said = lines.join(QLatin1Char(' '));
                m_report->reportOutcome(said);
                if (!outcome->picture.made)
                    m_workSpace->showNote(said);
                return;
            }
            RunMemory run;
            HeldMessagesHost::replay(outcome->messages, *m_host, run);
        });
}

template<typename Result>
void MainWindow::runOnWorkerWhileBusy(
    std::function<Result()> work, std::function<void(std::optional<Result>)> done)
{
    SetBusy(false);
    m_report->clearOutcome();
    m_jobRunning = true;
    m_runMinimized = isMinimized();
    ++m_previewGeneration; // a preview still loading is not shown over the job's result
    m_imageBrowser->setWatching(false);
    m_work->run<Result>(
        this, std::move(work), [this, done](std::optional<Result> result, const QString &failure) {
            // The window is usable again on every way out.
            m_jobRunning = false;
            SetBusy(true);
            // The greyed image list lost the keyboard: it gets it back, so the
            // arrow keys go on choosing images.
            if (!QApplication::focusWidget() && isActiveWindow())
                m_imageBrowser->focusImageList();
            m_imageBrowser->refreshFolders(); // an output folder the job made is listed
            m_imageBrowser->setWatching(true);
            if (!result)
                reportError(unexpectedErrorMessage(failure));
            if (!m_closeWhenIdle)
                done(std::move(result));
            jobEnded();
        });
}

void MainWindow::jobEnded()
{
    Q_EMIT jobFinished();
    if (m_closeWhenIdle)
        close();
}

void MainWindow::takePicture(WorkingPictures pictures)
{
    m_pictures = std::move(pictures);
    showPicture();
    m_report->showImage(imageReport(m_settings.CurDir, m_curFile, m_pictures));
}

void MainWindow::dropPicture()
{
    // The image could not be loaded: no picture of another image may be
    // saved under its name, so none is current and the work space is empty.
    m_pictures = WorkingPictures();
    m_curFile.clear();
    m_workSpace->showPicture(QImage());
    m_report->showImage({});
    Q_EMIT pictureShown();
}

// Create Thumbnail and Reload Current: the single-image job on the current
// image, its questions asked over the window.
void MainWindow::createThumbnail()
{
    if (!hasImage())
        return;
    makePicture(SingleImageSteps::LoadAndEffects);
}

void MainWindow::reloadCurrent()
{
    if (m_curFile.isEmpty())
        return;
    makePicture(SingleImageSteps::Load);
}

void MainWindow::makePicture(SingleImageSteps steps)
{
    const Settings settings = m_settings;
    const QString file = m_curFile;
    const QString programFolder = m_programFolder;
    WindowHost *host = m_host;
    runOnWorkerWhileBusy<PictureOutcome>(
        [settings, file, programFolder, host, steps] {
            PictureOutcome outcome;
            outcome.made = runJob(
                settings, file, programFolder, *host,
                [steps](JobContext &job) { return runSingleImage(job, steps).made; },
                &outcome.pictures);
            return outcome;
        },
        [this](std::optional<PictureOutcome> outcome) {
            if (outcome && outcome->made)
                takePicture(std::move(outcome->pictures));
            else if (outcome)
                dropPicture();
        });
}

bool MainWindow::writesIntoProgramFolder(const Settings &settings)
{
    // The program folder holds the frames, backgrounds and settings: a page
    // or a thumbnail there would show up as a frame called "index".
    const bool inside = isSameOrBelow(settings.CurDir, m_programFolder)
        || isSameOrBelow(outputFolder(settings), m_programFolder);
    if (inside) {
        reportError(tr("%1 is Orvella's own folder, for its frames and settings: no thumbnails "
                       "or album pages are made there. Choose a folder of photos.")
                        .arg(QDir::cleanPath(m_programFolder)));
    }
    return inside;
}

void MainWindow::save()
{
    if (!hasImage() || writesIntoProgramFolder(m_settings))
        return;
    const Settings settings = m_settings;
    const QString file = m_curFile;
    const QString programFolder = m_programFolder;
    auto pictures = std::make_shared<WorkingPictures>(m_pictures);
    // A failed save is told once the window is usable again, picture shown.
    struct Saving
    {
        QList<HeldMessagesHost::Message> messages;
        bool saved = false;
    };
    runOnWorkerWhileBusy<Saving>(
        [settings, file, programFolder, pictures] {
            HeldMessagesHost host;
            Saving saving;
            saving.saved = runJob(
                settings, file, programFolder, host,
                [](JobContext &job) { return saveThumbnail(job); }, pictures.get());
            saving.messages = host.takeMessages();
            return saving;
        },
        [this, path = outputFilePath(settings, file)](std::optional<Saving> saving) {
            RunMemory run;
            if (saving)
                HeldMessagesHost::replay(saving->messages, *m_host, run);
            if (saving && saving->saved)
                m_report->reportOutcome(savedReport(path));
        });
}

void MainWindow::processFolder()
{
    const QString output = outputFolder(m_settings);
    runOverFolder<FolderRunSummary>([](JobContext &job) { return ProcessFolder(job); },
        [output](const FolderRunSummary &summary) {
            return std::pair { !summary.failed, folderRunReport(summary, output) };
        });
}

void MainWindow::makeAlbum(bool tree)
{
    // The album's forced output settings live only in the job's copy.
    runOverFolder<AlbumResult>(
        [tree](JobContext &job) {
            AlbumOptions options;
            options.recursive = tree;
            return Orvella::makeAlbum(job, options);
        },
        [](const AlbumResult &album) {
            return std::pair { album.thumbnailsMade && !album.thumbnails.failed,
                albumReport(album) };
        });
}

template<typename Result>
void MainWindow::runOverFolder(std::function<Result(JobContext &)> work,
    std::function<std::pair<bool, QString>(const Result &)> outcome)
{
    // The folder shown, which may hold no image (a library root, a year):
    // never the folder of the last image that was current.
    Settings settings = m_settings;
    settings.CurDir = m_imageBrowser->folder();
    if (writesIntoProgramFolder(settings))
        return;
    const QString programFolder = m_programFolder;
    WindowHost *host = m_host;
    m_host->beginRun();
    runOnWorkerWhileBusy<Result>(
        [settings, programFolder, host, work] {
            return runJob(settings, QString(), programFolder, *host, work);
        },
        [this, outcome](std::optional<Result> result) {
            // The image selected before the run is shown again, by name.
            if (!m_curFile.isEmpty())
                preview();
            if (result) {
                const auto [beeps, report] = outcome(*result);
                if (beeps)
                    QApplication::beep();
                m_report->reportOutcome(report);
            }
            showRunProblems(m_host->endRun(), this);
        });
}

} // namespace Orvella
