#pragma once

#include <QString>
#include <QStringList>

namespace Orvella {

// Which files are images, everywhere a folder is listed (the image browser,
// folder runs, the album, the command line): those named with the
// extensions imaging/imageformats.h always takes (*.jpg, *.bmp, *.gif), or
// with the more-formats switch (Settings::allFormats) also those it takes on
// request (*.jpeg, *.png, *.heic...); in any letter case. The extensions
// without their dot, in the order shown to the user: the table's, those
// always taken first.
QStringList imageExtensions(bool allFormats);

bool hasImageExtension(const QString &fileName, bool allFormats);

// The patterns as the user reads them: "*.jpg, *.bmp, *.gif" and so on.
QString imagePatternText(bool allFormats);

// The image files of a folder: regular files named like images (see
// above), not hidden (a name beginning with a dot), sorted by name without
// regard to case.
QStringList listImageFiles(const QString &folder, bool allFormats);

// The entries of a folder named like images (see above) and not hidden that
// are no files to read: named pipes, devices, sockets, links that lead
// nowhere or round in a loop. Folders are not among them (they are shown as
// folders). listImageFiles leaves these out; a folder run tells each for
// what it is, in its place in the list, and counts it as not read. Sorted
// by name without regard to case.
QStringList listImageNamedEntries(const QString &folder, bool allFormats);

// How many files of the folder only the more-formats switch would list.
int countOtherFormatImages(const QString &folder);

// The image files of a folder whose names are bytes that are no UTF-8 text
// (Latin-1 names from old disks and archives): the program's paths cannot
// carry them, so they are named here, each byte outside the text shown as
// \xHH, for the run to report. Sorted.
QStringList imageFilesWithUntextualNames(const QString &folder, bool allFormats);

// A name as raw bytes, shown with each byte that is no UTF-8 text as \xHH.
QString escapedName(const QByteArray &name);

// True when the bytes are a name the program's paths can carry unchanged.
bool isTextualName(const QByteArray &name);

} // namespace Orvella
