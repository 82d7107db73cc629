#pragma once

#include "album/albumtext.h"
#include "common/settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSize>
#include <QString>

namespace Orvella {

struct AlbumImage
{
    QString name; // the file name in the album folder
    qint64 bytes = 0;
    QDate modified;
    // Pixel sizes of its thumbnails as found on disk (in index/ and in the
    // folder of larger ones); empty where there is none.
    QSize thumbnail {};
    QSize largeThumbnail {};
    // False when index/ holds no thumbnail that is this image's (it could not
    // be made, or another image of the same thumbnail name made it): the
    // image is then listed by name, without a picture that would not show.
    bool hasThumbnail = true;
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

// The album page, with CR LF line breaks. File and folder names are escaped,
// so they show as themselves and add no markup; the user's own header, footer
// and typed title are HTML by design and stand verbatim.
QString buildAlbumPage(const AlbumPageInput &input);

// The page as the bytes it declares (iso-8859-1, read by browsers as
// Windows-1252); a character outside that set becomes a numeric character
// reference, so no name is garbled.
QByteArray encodeAlbumPage(const QString &page);

} // namespace Orvella
