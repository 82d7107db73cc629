#pragma once

#include "frames/packagereader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Unpacking the frame packages (".cfp", see packagereader.h) that wait in the
// program folder into the frame library, deleting each once it is unpacked.
// What happens is returned and told as values; the jobs word it.
namespace Orvella {

// Why one entry of a package was not written.
struct EntryFailure
{
    enum class Kind {
        ProgramFolderUnopenable, // systemReason says why
        FolderInTheWay, // a folder has the file's name
        FileInTheWay, // `place` is a file, not a folder
        FolderNotCreated, // `place` cannot be created; systemReason says why
        NotWritten, // systemReason says why
    };
    Kind kind = Kind::NotWritten;
    QString path; // as stored: destination + entry path
    QString place; // the level of the path concerned, as found on disk
    QString systemReason;

    friend bool operator==(const EntryFailure &, const EntryFailure &) = default;
};

// A package that did not simply unpack and go.
struct PackageProblem
{
    enum class Kind {
        CannotOpen, // openError says why; the package stays
        Damaged, // see damage; renamed to brokenName, or renameError says why not
        Unpacked, // read to its end, with entries left out or the package kept
    };
    Kind kind = Kind::Unpacked;
    QString package; // its file name in the program folder

    QString openError;

    PackageDamage damage;
    int filesWrittenBefore = 0; // entries written before the damage was found
    QString brokenName;
    QString renameError;

    // Entries left out, in package order, by stored path.
    QStringList refused; // their paths do not lead below the program folder
    QStringList protectedFiles; // they would replace the program or its settings
    QList<EntryFailure> failed; // the package stays for the next start
    // With no failed entry: the files could not be put on disk (the package
    // stays), or the unpacked package could not be deleted.
    QString syncError;
    bool deleteFailed = false;
};

// Told while packages are unpacked, all on the unpacking thread.
// stopRequested() is asked before each package and before each entry.
class PackageUnpackEvents
{
public:
    virtual ~PackageUnpackEvents() = default;
    virtual bool stopRequested() = 0;
    // A package is opened and its index read.
    virtual void readingIndex();
    virtual void extracting(const PackageHeader &header);
    // The entry about to be written: its path below the destination, as
    // stored, and its place from 0 to maximum (entries less one).
    virtual void writingEntry(const QString &entryPath, int value, int maximum);
    // Every entry of the package is read.
    virtual void packageRead();
    // At most one per package, when it is done with.
    virtual void problem(const PackageProblem &problem);
};

struct PackageUnpackSummary
{
    int packagesUnpacked = 0; // unpacked and deleted
    int filesWritten = 0;
    bool cancelled = false; // the user stopped; the package in hand stays
    QList<PackageProblem> problems; // every problem told, in order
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

// The file names of the packages waiting in the program folder ("*.cfp" in
// any letter case, regular readable files not beginning with a dot), in the
// program's name order (nameorder.h).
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
// A frame's preview ("preview.bmp" beside its pieces in
// Frames/<category>/<frame>/, in any letter case) is deleted once a package
// writes a piece of that frame, unless the package brings the preview too:
// the frame browser then draws the new frame afresh.
//
// Nothing is written outside the program folder: a path that is absolute,
// names a drive or holds "..", or that leads through a symbolic link (or ends
// in one), is not written; its data is read past and the next entry follows.
// Each folder of the path is opened in the one before it without following
// links and the file is created in the last one opened, so a folder swapped
// for a link meanwhile cannot lead outside. Neither is an entry that would replace the program
// itself or the settings file. Each package with trouble is told once, as a
// PackageProblem, and a package is looked at no more than once per run:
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
// in hand stays. Runs on the calling thread until done.
PackageUnpackSummary unpackWaitingPackages(const QString &programFolder,
    PackageUnpackEvents &events, const PackageInstallOptions &options = {});

} // namespace Orvella
