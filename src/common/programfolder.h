#pragma once

#include "common/result.h"

#include <QString>

// Where the program keeps Orvella.ini, the help, Frames/, Backgrounds/ and
// the frame packages waiting to be unpacked. Nothing here holds it: the front
// end finds it once at start and hands it to the core as a value.
namespace Orvella {

struct ProgramFolderPlace
{
    QString folder; // the program folder itself
    // Where the shipped frames, backgrounds and help come from when the
    // program folder is not where they were installed; empty for a portable
    // copy, whose data already lies beside it.
    QString shippedData;

    bool isPerUser() const { return !shippedData.isEmpty(); }
};

// The shipped data of an installed copy, as `cmake --install` lays it out:
// share/orvella/ beside the bin/ folder that holds the executable.
QString installedDataFolder(const QString &executableFolder);

// The decision alone, from what the caller found on disk:
//  - an installed copy (its shipped data exists in installedDataFolder())
//    keeps its program folder in the user's data folder, filled from there,
//    even when its own folder is writable (root running /usr/bin/orvella);
//  - a copy in a folder the user may not write does too, filled from the
//    data beside it;
//  - any other copy (the build folder, a copy unpacked into a folder of the
//    user's own) keeps the executable's folder.
ProgramFolderPlace chooseProgramFolder(const QString &executableFolder,
    bool executableFolderWritable, bool installedDataExists, const QString &userDataFolder);

// The user's data folder for Orvella: normally ~/.local/share/orvella, or
// $XDG_DATA_HOME/orvella.
QString userProgramFolder();

// chooseProgramFolder() for the running executable. Needs the application
// object (for the executable's folder); looks at the disk, changes nothing.
ProgramFolderPlace findProgramFolder();

// The hidden list, in the program folder, of the shipped files it has been
// offered already.
QString offeredFilesListPath(const QString &programFolder);

// Makes a per-user program folder ready: creates it, then copies every
// shipped file that it has never been offered and that is missing there,
// keeping the shipped folder structure. A file of the user's is never
// replaced, and a shipped file the user deleted does not come back (the
// program folder lists what it was offered); files a newer install brings are
// copied at its first start. Not copied: hidden files, Orvella.ini, frame
// packages and executables (the shipped data of a copy in a read-only folder
// lies beside the program itself). Does nothing for a portable copy.
//
// A list of offered files that cannot be read (not a regular file, too large)
// counts as a problem; the files missing from the folder are then copied and
// the list is left as it is.
// Goes on past a file it cannot copy, so as much as possible is there; the
// error then names the first failure and how many there were in all, and those files
// are tried again at the next start. Called once, on the thread that starts
// the program, before the settings are read.
Result<void> fillProgramFolder(const ProgramFolderPlace &place);

} // namespace Orvella
