#pragma once

#include "imaging/imageformats.h"

#include <QList>
#include <QString>
#include <QStringList>

// The image formats as the user reads them, worded from the format table
// (imaging/imageformats.h), so a format added there is named everywhere.
// Each takes the rows to word, the table's by default (a test words rows of
// its own).
namespace Orvella {

// The formats read only with the more-formats switch, as a sentence lists
// them: "PNG, TIFF, WebP, HEIC and AVIF"; as a choice, "... HEIC or AVIF".
QString formatsReadOnRequest(const QList<ImageFormat> &formats = imageFormats());
QString formatsReadOnRequestAsChoice(const QList<ImageFormat> &formats = imageFormats());

// The switch as the window and the help name it: "Also read PNG, TIFF,
// WebP, HEIC and AVIF photos".
QString allFormatsSwitchText(const QList<ImageFormat> &formats = imageFormats());

// The other names the switch takes for formats always read: "JPEGs named
// .jpeg, .jpe, .jfif".
QString otherNamesReadOnRequest(const QList<ImageFormat> &formats = imageFormats());

// A document that ships with the program (a help page, the manual page, the
// desktop entry, the AppStream description) with its format placeholders
// replaced by what the table holds, so no document names the formats by
// hand. A placeholder is a name in capitals between two '@':
//  @FORMATS_READ_ALWAYS@            JPEG, BMP and GIF
//  @FORMATS_READ_ALWAYS_AS_CHOICE@  JPEG, BMP or GIF
//  @ALL_FORMATS_SWITCH@             Also read PNG, ... and AVIF photos
//  @HTML_EXTENSIONS_READ_ALWAYS@    <code>.jpg</code>, ... or <code>.gif</code>
//  @HTML_EXTENSIONS_ON_REQUEST@     <code>.png</code>, ... and <code>.jfif</code>
//                                   (those of the formats read on request, then
//                                   the other names of those read always)
//  @MIME_TYPES_READ_ALWAYS@         image/jpeg;image/bmp;image/gif;
//  @MAN_PATTERNS_READ_ALWAYS@       *.jpg, *.bmp, *.gif (in italics)
//  @MAN_READ_ON_REQUEST@            PNG, ..., AVIF and JPEGs named .jpeg, .jpe, .jfif
//  @MAN_TAKEN_ON_REQUEST@           PNG (*.png), ..., AVIF (*.avif) and JPEGs
//                                   named *.jpeg, *.jpe or *.jfif
// The manual page's lists use roff's font escapes. The names of the
// placeholders it does not know are added to unknown.
QString withFormatNames(const QString &document, QStringList *unknown = nullptr,
    const QList<ImageFormat> &formats = imageFormats());

} // namespace Orvella
