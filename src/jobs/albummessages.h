#pragma once

#include "common/jobhost.h"

#include <QString>
#include <QStringList>

// The words the user reads about an album, for a classic page and a
// published tree alike: the album job asks and tells its host with these.
namespace Orvella {

// Asks for the album's title (title mode 2), offering `suggested`; the
// answer as typed.
QString askAlbumTitle(JobHost &host, const QString &suggested);
// Tells where the album's page is and asks whether to open it: true for Yes.
bool askToViewAlbum(JobHost &host, const QString &pagePath);
// The album's page, or pages, could not be written: `reasons`, one a line.
QString albumNotWrittenMessage(const QString &reasons);

// The album background `source` could not be read, `reason` says why; the
// album is made without it.
QString backgroundNotLoadedMessage(const QString &source, const QString &reason);
// The reasons the background's own name or its folder give.
QString backgroundNotPlainNameReason();
QString backgroundFolderNotMadeReason();
// The background was read, but its copy beside the thumbnails failed.
QString backgroundNotWrittenMessage(const QString &reason);

// The album's images whose thumbnails could not be made in this run, while
// `folder` still holds a thumbnail of that name from before.
QString staleThumbnailsMessage(const QString &folder, const QStringList &names);
// A published album's images that share a thumbnail name with a later one
// (beach.jpg and beach.png): only the last of each group gets pictures.
QString sharedNamesInAlbumMessage(const QString &folder, const QStringList &names);
// The records of what was made that could not be written (their reasons).
QString manifestsNotWrittenMessage(const QStringList &reasons);
// Pictures of photos that are gone, left because they could not be deleted.
QString picturesNotDeletedMessage(const QStringList &paths);

} // namespace Orvella
