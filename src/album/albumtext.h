#pragma once

#include "common/settings.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// The small pieces of text both album pages are made of: colours, sizes,
// dates, escaped names and relative addresses. Pure functions, callable from
// any thread.
namespace Orvella {

// Text as HTML shows it: &, <, > and " escaped, so a name adds no markup.
QString escapedHtml(const QString &text);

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

// The name of an image's thumbnail: the name up to its last dot, then "jpg"
// (Beach.BMP has the thumbnail Beach.jpg).
QString thumbnailName(const QString &imageName);

} // namespace Orvella
