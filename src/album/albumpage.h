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

// A picture made of an image for the page, beside index/: the file
// thumbnailName(image name) in `folder` (relative to the album folder, e.g.
// "index@4x"), at `size`.
struct ImageRendition
{
    QString folder;
    QSize size;

    bool isValid() const { return !folder.isEmpty() && size.isValid(); }
};

struct AlbumImage
{
    QString name; // the file name in the album folder
    qint64 bytes = 0;
    QDate modified;
    // Pixel size of its thumbnail in index/ as found on disk; empty where
    // there is none.
    QSize thumbnail {};
    // The thumbnail at larger sizes for sharper screens and wider tiles
    // (the same effects, scaled), smallest first; all made of the same
    // version of the image as the thumbnail.
    QList<ImageRendition> largerThumbnails {};
    // The browser-ready photo the viewer shows (no effects); not valid when
    // there is none (the viewer then shows the largest thumbnail).
    ImageRendition webImage {};
    // When the photo was taken (its EXIF DateTimeOriginal); not valid when
    // it does not say (the page then dates it by `modified`).
    QDateTime taken {};
    // False when index/ holds no thumbnail that is this image's (it could not
    // be made, or another image of the same thumbnail name made it): the
    // image is then listed by name, without a picture that would not show.
    bool hasThumbnail = true;
};

// A step of the way from the root of a published folder tree down to a
// page: its name and its address relative to the page that shows the trail.
struct TrailStep
{
    QString name;
    QString address; // e.g. "../../index.html"
};

// An album below a page of a published tree, as the page shows it.
struct SubAlbum
{
    QString name; // the folder name
    QString address; // its page, relative to the page that links it ("2024/index.html")
    int photos = 0; // photos in it and in every album below it
    // The cover: a thumbnail's address relative to the linking page and its
    // size; empty when the tree below holds no photo with a thumbnail.
    QString coverAddress;
    QSize coverSize;
    // The cover at larger sizes, smallest first, for sharper screens and
    // wide cards: each the file of the cover's name in `folder` (relative to
    // the linking page, e.g. "2024/index@4x").
    QList<ImageRendition> largerCovers {};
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
    // In a published tree (the modern page only; empty for a single album):
    // the way up from the root, the root first, and the albums below.
    QList<TrailStep> trail {};
    QList<SubAlbum> subAlbums {};
    // In mode 2 the title is the user's answer unless this says it is a
    // folder's name (the albums below the root of a published tree).
    bool titleIsFolderName = false;
};

// The album page, with CR LF line breaks. File and folder names and the
// title font are escaped, so they show as themselves and add no markup; the
// user's own header, footer and typed title are HTML by design and stand
// verbatim.
QString buildAlbumPage(const AlbumPageInput &input);

// The page as the bytes it declares (iso-8859-1, read by browsers as
// Windows-1252); a character outside that set becomes a numeric character
// reference, so no name is garbled.
QByteArray encodeAlbumPage(const QString &page);

} // namespace Orvella
