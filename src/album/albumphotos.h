#pragma once

#include "album/albummanifest.h"
#include "jobs/folderprocessing.h"

#include <QList>
#include <QMutex>
#include <QString>

namespace Orvella {

// The pictures an album makes of each photo, all from one decoding of it:
// the thumbnail in index/ (through the effect chain, as a folder run makes
// it); for the modern page also the thumbnail at larger sizes (the effects
// scaled alike) and the browser-ready photo for the viewer (no effects).
struct AlbumPictures
{
    Settings thumbnails; // the effect chain prepared, output into index/
    bool modern = false;
    const TreeFiles *tree = nullptr; // the published tree the files go below

    // A short digest of everything that shapes the pictures (the thumbnail's
    // size and quality and every setting of the effect chain, on or off): a
    // changed one makes every photo again.
    QString outputsKey() const;
};

// The browser-ready photo's size: the photo's own when it fits in
// WebImageSide; else the photo halved (or quartered) when that fits and
// keeps most of it, which a JPEG decoder gives at a fraction of the cost of
// any other size (a 4000-pixel photo gives 2000); else the long side at
// WebImageSide.
QSize webImageSize(QSize full);

// The settings of the thumbnail at `factor` times the size: the lengths the
// effect chain names grow alike, so every size looks the same.
Settings scaledThumbnailSettings(const Settings &thumbnails, int factor);

// What one photo came to: the files made of it (relative to its album
// folder) and when it was taken. Filled by the workers, read once the run
// is over.
class AlbumPhotoLog
{
public:
    void record(const QString &photo, const QList<MadeFile> &files, const QDateTime &taken);
    QList<MadeFile> files(const QString &photo) const;
    QDateTime taken(const QString &photo) const;

private:
    mutable QMutex m_mutex;
    QHash<QString, QPair<QList<MadeFile>, QDateTime>> m_photos;
};

// The work of a folder run on one photo of an album (job.CurFile its path
// below job.settings.CurDir, the root): decoded once, at the largest size
// any of its pictures needs, then reduced step by step; each picture is an
// output of the outcome, logged in `log`.
void makeAlbumPhoto(const AlbumPictures &pictures, AlbumPhotoLog &log, JobContext &job,
    HeldMessagesHost &host, ImageOutcome &outcome);

} // namespace Orvella
