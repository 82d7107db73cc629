#pragma once

#include "common/jobhost.h"
#include "common/settings.h"
#include "frames/framelibrary.h"
#include "frames/packageinstaller.h"

#include <QString>
#include <QStringList>

// Installing the frame packages that wait in the program folder, as the user
// sees it: the installer window's lines and progress, and a message for each
// package with trouble (see unpackWaitingPackages for what is done).
namespace Orvella {

// What the installer window shows while packages are unpacked. All calls come
// from the thread that runs ExtractPackages(); stopRequested() is asked before
// each package and before each entry, and may be answered from any thread.
class PackageInstallHost : public JobHost
{
public:
    // "Reading Archive Index", then the stored path of each entry as it is
    // written, then "Done".
    virtual void status(const QString &currentFile);
    // "Currently extracting " + content name + " from " + source name.
    virtual void progressLine(const QString &line);
    // The entry being written, from 0 to maximum (entries less one). A
    // package of one entry gives 0 of 0, which a progress bar would take for
    // "busy": show it as an empty bar.
    virtual void packageProgress(int value, int maximum);
};

struct PackageInstallSummary
{
    int packagesUnpacked = 0; // unpacked and deleted
    int filesWritten = 0;
    bool cancelled = false; // the user stopped; the package in hand stays
    QStringList problems; // every message shown to the user, in order
    // How the library's rescan after installing went (installFramePackages).
    FrameLibrary::Scan libraryScan = FrameLibrary::Scan::Complete;
};

// unpackWaitingPackages, told to the host: each package with trouble is one
// message with an exclamation icon, naming it. The finish (beep, library
// rescan, restoring the current frame) belongs to the caller.
PackageInstallSummary ExtractPackages(const QString &programFolder, PackageInstallHost &host,
    const PackageInstallOptions &options = {});

// What follows ExtractPackages, also after a cancel: the beep, the progress
// back to 0, a rescan of the frame library and the current frame restored, so
// that new frames are offered and the current one stays the same frame
// folder. On the thread that owns the library. Says how the rescan went.
FrameLibrary::Scan finishPackageInstall(const QString &programFolder, FrameLibrary &library,
    Settings &settings, PackageInstallHost &host);

// The whole installation on the calling thread: ExtractPackages, then
// finishPackageInstall.
PackageInstallSummary installFramePackages(const QString &programFolder, FrameLibrary &library,
    Settings &settings, PackageInstallHost &host);

} // namespace Orvella
