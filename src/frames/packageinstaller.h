#pragma once

#include "common/jobhost.h"
#include "common/settings.h"
#include "frames/framelibrary.h"

#include <QString>
#include <QStringList>

#include <functional>

// Unpacking the frame packages (".cfp", see packagereader.h) that wait in the
// program folder into the frame library, deleting each once it is unpacked.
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

struct PackageInstallOptions
{
    // Deletes a package once it is unpacked (QFile::remove when empty). Tests
    // put a failing one here: for root no permission bit stops a deletion.
    std::function<bool(const QString &path)> removePackage;
    // The program's own file, which no entry may replace; a null string
    // means QCoreApplication::applicationFilePath().
    QString executable;
    // For tests: called with an entry's stored path once the folders it goes
    // to are checked and open, just before its file is created there, so a
    // test can change the folders under the installer's feet.
    std::function<void(const QString &storedPath)> beforeWriting;
};

// The sentence that opens the installer window for `count` packages.
QString packageIntroduction(int count);

// The file names of the packages waiting in the program folder ("*.cfp" in
// any letter case, regular readable files not beginning with a dot), sorted
// by name without regard to case.
QStringList waitingPackages(const QString &programFolder);

// Unpacks every waiting package, first by name first, into the program folder
// + its destination + each entry's path, creating missing folders level by
// level and replacing existing files entirely (each file is written to the
// side and put in place complete, never half; a file that cannot be written
// whole leaves the old one as it was). A folder or file of the path that
// exists in another letter case is used as it is ("frames\" lands in
// "Frames/"). An unpacked package is deleted and the folder listed again, so
// a package may bring further packages.
//
// Nothing is written outside the program folder: a path that is absolute,
// names a drive or holds "..", or that leads through a symbolic link (or ends
// in one), is not written; its data is read past and the next entry follows.
// Each folder of the path is opened in the one before it without following
// links and the file is created in the last one opened, so a folder swapped
// for a link meanwhile cannot lead outside. Neither is an entry that would replace the program
// itself or the settings file. Trouble is reported through host.showMessage()
// with an exclamation icon, one message per package, naming it, and a package
// is looked at no more than once per run:
//  - a damaged package (cut short, a size that is no number) is renamed to
//    its name + ".broken", so it is not offered again at the next start. The
//    index is checked against the package's length before anything is
//    written, so usually nothing of it is on disk; files written before a
//    read error stay;
//  - refused paths are listed; the package is still deleted;
//  - files or folders that cannot be created are listed, the other entries
//    are still written, and the package stays for the next start;
//  - a package that cannot be opened or deleted stays where it is.
// Stop ends everything before the next entry: files written stay, the package
// in hand stays. The finish (beep, library rescan, restoring the current
// frame) belongs to the caller. Runs on the calling thread until done.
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
