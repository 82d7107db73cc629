#pragma once

#include "jobs/packageinstall.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace Orvella {

class BackgroundWork;
class InstallBridge;
class WindowHost;

// "New Package Detection": installs the frame packages that wait in the
// program folder, showing each entry as it is written.
//
// exec() shows the window modal and returns when everything is done or
// cancelled: 200 ms after the window is drawn, the packages are unpacked on a
// worker thread (ExtractPackages); then, on the user-interface thread, the
// beep, the library rescan and the current frame restored
// (finishPackageInstall). "&Cancel", the window's close button and Escape
// stop the unpacking before its next entry (the entry being written is
// finished first, never left half) and close the window at once; the finish
// still follows, unless the unpacking had not yet begun, in which case
// nothing is unpacked or rescanned.
//
// The unpacking runs on the background work of the window the installer
// belongs to (`work`, given), like every other job; what it shows reaches the window through a
// WindowHost, as every job's questions do. When that work is stopped (the window is closing), the
// unpacking stops before its next entry, a worker waiting for the window is
// let go, and the installer ends as cancelled without the finish.
//
// The library and the settings are touched on the user-interface thread
// only, by the finish. Messages about damaged packages appear over the window
// while the worker waits for them to be closed. Created and run on the
// user-interface thread; exec() returns only once the worker has ended.
class frmExtract : public QDialog
{
    Q_OBJECT

public:
    frmExtract(const QString &programFolder, FrameLibrary &library, Settings &settings,
        BackgroundWork &work, QWidget *parent = nullptr);
    ~frmExtract() override;

    // Accepted when every waiting package was looked at, Rejected when the
    // user cancelled.
    int exec() override;

    // What the unpacking did (empty until it has run).
    const PackageInstallSummary &summary() const { return m_summary; }
    // Whether the library was scanned again, so menus and the frame browser
    // must show it afresh: true unless cancelled before anything was read.
    bool libraryRescanned() const { return m_rescanned; }

    QLabel *introduction() const { return m_label1; }
    QLabel *progressLine() const { return m_label5; }
    QLabel *currentFile() const { return m_label3; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void reject() override; // Escape: as "&Cancel"

Q_SIGNALS:
    // The current file box shows `text` (an entry's stored path, "Reading
    // Archive Index" or "Done"); the unpacking goes on only once this has
    // been handled, so a Cancel here stops before the entry is written.
    void currentFileShown(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override; // the close button: as "&Cancel"

private:
    friend class InstallBridge;
    enum class Stage { Waiting, Unpacking, Finishing, Ended };

    void cancel();
    void startUnpacking();
    void unpackingEnded(std::optional<PackageInstallSummary> summary, const QString &failure);
    void workStopped();
    void end(int result);
    void showCurrentFile(const QString &text);
    void showProgress(int value, int maximum);
    void placeOnScreen();

    QString m_programFolder;
    FrameLibrary &m_library;
    Settings &m_settings;
    BackgroundWork &m_work; // the window's
    WindowHost *m_host;
    std::unique_ptr<InstallBridge> m_bridge;
    QTimer m_start; // Timer1
    Stage m_stage = Stage::Waiting;
    bool m_cancelled = false;
    bool m_rescanned = false;
    int m_result = Rejected;
    PackageInstallSummary m_summary;

    QLabel *m_label1;
    QLabel *m_label5;
    QLabel *m_label3;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
};

} // namespace Orvella
