#pragma once

#include "common/settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

namespace Orvella {

struct AlbumImage
{
    QString name; // the file name in the album folder
    qint64 bytes = 0;
    QDate modified;
};

// Everything the page shows, gathered beforehand, so that building it is a
// pure function of its input.
struct AlbumPageInput
{
    const Settings &settings;
    QString title; // mode 0: the folder name; mode 2: the user's answer
    QList<AlbumImage> images;
    QString backgroundFile; // as placed in index/, or empty for none
    QDateTime compiled; // when the album is made
    QLocale locale = QLocale::system();
};

// "#RRGGBB" in upper-case hexadecimal, each channel kept to 0..255.
QString htmlColour(const RgbTriple &colour);

// A file's size in thousands of bytes, rounded halves to even (1500 and 2500
// bytes both give 2).
qint64 sizeInKb(qint64 bytes);

// The locale's medium date form: day, abbreviated month and two-digit year
// joined by hyphens (13-Dec-00 in English).
QString mediumDate(const QDate &date, const QLocale &locale);

// The locale's general date and time: the short date, a space and the time
// with seconds; the date alone at exactly midnight.
QString generalDateTime(const QDateTime &when, const QLocale &locale);

// A file name as a relative address: percent-encoded where a character would
// change what the address means (":", "#", "?", "%", spaces, non-ASCII).
QString relativeAddress(const QString &fileName);

// The album page, with CR LF line breaks. File and folder names are escaped,
// so they show as themselves and add no markup; the user's own header, footer
// and typed title are HTML by design and stand verbatim.
QString buildAlbumPage(const AlbumPageInput &input);

// The page as the bytes it declares (iso-8859-1, read by browsers as
// Windows-1252); a character outside that set becomes a numeric character
// reference, so no name is garbled.
QByteArray encodeAlbumPage(const QString &page);

} // namespace Orvella
