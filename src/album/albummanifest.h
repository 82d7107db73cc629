#pragma once

#include "common/result.h"
#include "common/treefiles.h"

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
    // The file's SHA-1 (hex) and length as written: only a file that still
    // has both is the program's to delete (the user may have put another
    // in its place), and a thumbnail run outside the album may have
    // replaced the one in index/.
    QByteArray digest {};
    qint64 bytes = -1;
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
// index/.orvella-album, written whole after the files it lists (and, with
// what a run sets out to make, before it begins).
struct AlbumManifest
{
    QString outputsKey; // the settings that shape the pictures
    QByteArray pageKey; // the page without its time stamp
    QByteArray pageDigest; // the page file as written (another may replace it)
    bool pageMade = false; // index.html is the program's
    QHash<QString, MadePhoto> photos; // by the photo's file name
    // Files made for photos that are gone, or of sizes no longer made, that
    // a run could not delete yet: a page that was not written (a stopped
    // run, a failure) still shows them.
    QList<MadeFile> leftovers;
    // Files a run set out to make where there was none: written before the
    // run begins, so a run that is killed leaves nothing the next cannot
    // tell as its own (those no photo claims then are deleted).
    QStringList pending;
};

inline const QString AlbumManifestName = QStringLiteral("index/.orvella-album");

// The manifest of the album folder `relative` below the tree (with its
// trailing slash; "" for the root), read without following a link: an empty
// one when there is none or it says nothing this version reads. A record
// larger than MaxAlbumManifestBytes, or a link in its place, is refused
// (the error; the caller starts from an empty one, and the run rebuilds the
// record). Paths that would leave the album's own folders (absolute ones,
// "..", anything but a file directly in index/ or a sibling the program
// names) and files without their digest are dropped as they are read, so no
// record can make the program delete anything else.
Result<AlbumManifest> readAlbumManifest(const TreeFiles &tree, const QString &relative);
// The same for a folder on its own (with its trailing slash).
AlbumManifest readAlbumManifest(const QString &albumFolder);

Result<void> writeAlbumManifest(
    const TreeFiles &tree, const QString &relative, const AlbumManifest &manifest);

// Far above the record of a folder of 20,000 photos (about 10 MB); a bound
// on what is read.
inline constexpr qint64 MaxAlbumManifestBytes = 16 * 1024 * 1024;

// The folders an album writes its pictures into, and so the only ones whose
// files it may delete: index/ and the siblings it names (index@2x, index@4x,
// index@8x, index@web).
bool isAlbumOutputFolder(const QString &name);

// True for a path an album may have made: one file directly in one of its
// output folders.
bool isAlbumOutputPath(const QString &relative);

} // namespace Orvella
