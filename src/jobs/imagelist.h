#pragma once

#include <QString>
#include <QStringList>

namespace Orvella {

// The image files of a folder as the image browser lists them: regular files
// matching *.jpg, *.bmp or *.gif in any letter case, not hidden (a name
// beginning with a dot), sorted by name without regard to case.
QStringList listImageFiles(const QString &folder);

bool hasImageExtension(const QString &fileName);

// The image files of a folder whose names are bytes that are no UTF-8 text
// (Latin-1 names from old disks and archives): the program's paths cannot
// carry them, so they are named here, each byte outside the text shown as
// \xHH, for the run to report. Sorted.
QStringList imageFilesWithUntextualNames(const QString &folder);

// A name as raw bytes, shown with each byte that is no UTF-8 text as \xHH.
QString escapedName(const QByteArray &name);

// True when the bytes are a name the program's paths can carry unchanged.
bool isTextualName(const QByteArray &name);

} // namespace Orvella
