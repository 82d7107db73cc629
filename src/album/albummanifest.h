#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>

namespace Orvella {

// A file the program made for an album, relative to the album folder
// ("index/beach.jpg", "index@web/beach.jpg").
struct MadeFile
{
    enum Role { Thumbnail, LargerThumbnail, WebImage };
    Role role = Thumbnail;
    QString path;
    QSize size;
    // The file's SHA-1, hex (kept for the thumbnail in index/, which a
    // thumbnail run outside the album may replace).
    QByteArray digest {};
};

// What the program made of one photo, and of which version of it.
struct MadePhoto
{
    qint64 bytes = -1; // the photo's size and modification time when made
    qint64 modified = 0; // milliseconds since the epoch, UTC
    QDateTime taken; // its EXIF date, when it has one
    QList<MadeFile> files;

    bool isVersionOf(qint64 photoBytes, qint64 photoModified) const
    {
        return bytes == photoBytes && modified == photoModified;
    }
};

// What an album folder's last publication made: every file the program may
// delete again, and what its outputs and page were made with. Kept as
// index/.orvella-album, written whole after the files it lists.
struct AlbumManifest
{
    QString outputsKey; // the settings that shape the pictures
    QByteArray pageKey; // the page without its time stamp
    QByteArray pageDigest; // the page file as written (another may replace it)
    bool pageMade = false; // index.html is the program's
    QHash<QString, MadePhoto> photos; // by the photo's file name
};

inline const QString AlbumManifestName = QStringLiteral("index/.orvella-album");

// The manifest of an album folder (with its trailing slash); an empty one
// when there is none or it cannot be read. Paths that would leave the album's
// own folders (absolute ones, "..", anything outside index/ and index@*/)
// are dropped as they are read, so no manifest can make the program delete
// anything else.
AlbumManifest readAlbumManifest(const QString &albumFolder);

Result<void> writeAlbumManifest(const QString &albumFolder, const AlbumManifest &manifest);

// True for a path an album may have made: one file directly in index/ or in a
// folder beside it whose name begins with "index@".
bool isAlbumOutputPath(const QString &relative);

} // namespace Orvella
