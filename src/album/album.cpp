#include "album/album.h"

#include "album/albumbackground.h"
#include "album/albummodernpage.h"
#include "album/albumpage.h"
#include "common/filewriting.h"
#include "common/paths.h"
#include "common/settingsranges.h"
#include "imaging/imageloader.h"
#include "jobs/albummessages.h"
#include "jobs/imagelist.h"
#include "jobs/jobmessages.h"
#include "jobs/outputnaming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Orvella {

namespace {

// The thumbnail runs of this album, when it made its thumbnails: their
// settings (the files' names) and what each wrote.
struct ThumbnailRuns
{
    const Settings *settings = nullptr; // none: the album made no thumbnails
    const FolderRunSummary *thumbnails = nullptr;
};

// True when this run wrote the image's thumbnail file and it holds that image.
bool madeInThisRun(const Settings &settings, const FolderRunSummary &run, const QString &name)
{
    return run.madeFrom.value(outputFilePath(settings, name)) == name;
}

// The page's images. When the album made the thumbnails, an image shows only
// a thumbnail this run made of it: one left in index/ by an earlier run for
// an image that now fails is not shown as if it were new. Such images are
// added to `stale` (the file is left alone: it may be a thumbnail the user
// keeps).
QList<AlbumImage> albumImages(
    const QString &folder, bool allFormats, const ThumbnailRuns &runs, QStringList &stale)
{
    QList<AlbumImage> images;
    const QStringList names = listImageFiles(folder, allFormats);
    // Of images that share a thumbnail name the last one made the file.
    QHash<QString, QString> maker;
    for (const QString &name : names)
        maker.insert(thumbnailName(name), name);
    for (const QString &name : names) {
        const QFileInfo info(folder + name);
        AlbumImage image { name, info.size(), info.lastModified().date() };
        const QString thumbnail = thumbnailName(name);
        const QString file = folder + QStringLiteral("index/") + thumbnail;
        if (runs.settings) {
            image.hasThumbnail = madeInThisRun(*runs.settings, *runs.thumbnails, name);
            const bool madeByNone
                = !runs.thumbnails->madeFrom.contains(outputFilePath(*runs.settings, name));
            if (maker.value(thumbnail) == name && madeByNone && QFileInfo(file).isFile())
                stale << name;
        } else {
            image.hasThumbnail = maker.value(thumbnail) == name && QFileInfo(file).isFile();
        }
        images.append(image);
    }
    return images;
}

} // namespace

bool AlbumResult::thumbnailsSaved() const
{
    if (published)
        return tree.complete();
    return !thumbnailsMade || thumbnails.allSaved();
}

AlbumResult makeAlbum(JobContext &job, const AlbumOptions &options)
{
    AlbumResult result;
    const Settings &settings = job.settings;
    const QString folder = withTrailingSlash(settings.CurDir);
    result.pagePath = folder + QStringLiteral("index.html");
    if (!QFileInfo(folder).isDir()) {
        job.host.showMessage(MessageIcon::Critical, folderNotFoundMessage(folder));
        return result;
    }

    if (settings.albumStyle == AlbumStyle::Modern || options.recursive) {
        result.published = true;
        result.tree = publishAlbumTree(job, options.recursive, options.folderRun, options.compiled);
        result.written = result.tree.rootPageWritten;
        result.thumbnailsMade = result.tree.photosMade;
        result.thumbnails = result.tree.photos;
        return result;
    }
    // The album expects its thumbnails in index/ under their own names:
    // the output settings say so for its runs only.
    Settings forAlbum = settings;
    forAlbum.OutPrefix.clear();
    forAlbum.OutSuffix.clear();
    forAlbum.OutDir = QStringLiteral("\\index\\");
    ThumbnailRuns runs;
    if (settings.HtmlMakeThumbs == 1) {
        JobContext thumbs = jobPart(job, { .settings = &forAlbum });
        result.thumbnails = ProcessFolder(thumbs, options.folderRun);
        result.thumbnailsMade = true;
        runs.settings = &forAlbum;
        runs.thumbnails = &result.thumbnails;
        // A page of thumbnails that were never made would replace a good one.
        if (result.thumbnails.stopped)
            return result;
    }

    QString title;
    if (settings.HtmlTitleMode == 0)
        title = QDir(folder).dirName();
    else if (settings.HtmlTitleMode == 2)
        title = askAlbumTitle(job.host, settings.HtmlTitle);

    QStringList stale;
    const AlbumPageInput input { settings, title,
        albumImages(folder, settings.allFormats, runs, stale),
        placeBackground(settings, job.programFolder, folder, job.host), options.compiled };
    if (!stale.isEmpty())
        job.host.showMessage(MessageIcon::Information,
            staleThumbnailsMessage(folder + QStringLiteral("index/"), stale));
    const QByteArray page = encodeAlbumPage(buildAlbumPage(input)) + "\r\n";
    const Result<void> written = writeWholeFile(result.pagePath, page);
    if (!written) {
        job.host.showMessage(
            MessageIcon::Critical, albumNotWrittenMessage(failureText(written.error())));
        return result;
    }
    result.written = true;

    if (askToViewAlbum(job.host, result.pagePath))
        job.host.openDocument(result.pagePath);
    return result;
}

} // namespace Orvella
