#pragma once

#include <QString>
#include <QStringList>

namespace Orvella {

// Which files are images, everywhere a folder is listed (the image browser,
// folder runs, the album, the command line): *.jpg, *.bmp and *.gif, or with
// the more-formats switch (Settings::allFormats) also *.jpeg, *.jpe, *.jfif,
// *.png, *.tif, *.tiff, *.webp, *.heic, *.heif and *.avif; in any letter case.
// The extensions without their dot, in the order shown to the user.
QStringList imageExtensions(bool allFormats);

bool hasImageExtension(const QString &fileName, bool allFormats);

// The patterns as the user reads them: "*.jpg, *.bmp, *.gif" and so on.
QString imagePatternText(bool allFormats);

// The image files of a folder: regular files named like images (see
// above), not hidden (a name beginning with a dot), sorted by name without
// regard to case.
QStringList listImageFiles(const QString &folder, bool allFormats);

// How many files of the folder only the more-formats switch would list.
int countOtherFormatImages(const QString &folder);

} // namespace Orvella
