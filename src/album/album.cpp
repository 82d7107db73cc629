#include "album/album.h"

#include "album/albummodernpage.h"
#include "album/albumpage.h"
#include "album/secondpasshost.h"
#include "common/filewriting.h"
#include "common/paths.h"
#include "common/settingsranges.h"
#include "imaging/imageloader.h"
#include "jobs/imagelist.h"
#include "jobs/jobmessages.h"
#include "jobs/outputnaming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace Orvella {

namespace {

// The background is copied as it is into index/ under the very name the page
// gives it, whatever its format (browsers show JPEG, GIF and BMP alike) and
// whatever the output settings. Empty when there is none or it cannot be had.
QString placeBackground(const Settings &settings, const QString &programFolder,
    const QString &albumFolder, JobHost &host)
{
    const QString name = settings.HtmlBackImage;
    if (name.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 || name.isEmpty())
        return {};
    const QString source = joinPath(programFolder, QStringLiteral("Backgrounds/") + name);
    auto fail = [&](const QString &reason) {
        host.showMessage(MessageIcon::Exclamation,
            QStringLiteral("The album background could not be loaded: \r%1\r%2\r"
                           "The album is made without it.")
                .arg(source, reason));
        return QString();
    };
    // Only a plain name of the Backgrounds folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')))
        return fail(QStringLiteral("It is not a file name of the Backgrounds folder."));
    const Result<Picture> picture = LoadPictureFile(source);
    if (!picture)
        return fail(failureText(picture.error()));
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QString thumbs = albumFolder + QStringLiteral("index/");
    if (!QDir().mkpath(thumbs))
        return fail(QStringLiteral("The folder index cannot be made."));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    const Result<void> copied = writeWholeFile(thumbs + name, bytes);
    if (!copied) {
        // It was read: the copy beside the thumbnails is what failed.
        host.showMessage(MessageIcon::Exclamation,
            QStringLiteral("The album background could not be written: \r%1\r"
                           "The album is made without it.")
                .arg(failureText(copied.error())));
        return QString();
    }
    return name;
}

// The size a picture file declares, read from its header; empty when there
// is no such picture.
QSize pictureSize(const QString &path)
{
    QImageReader reader(path);
    return reader.size();
}

// The thumbnail runs of this album, when it made its thumbnails: their
// settings (the files' names) and what each wrote.
struct ThumbnailRuns
{
    const Settings *settings = nullptr; // none: the album made no thumbnails
    const FolderRunSummary *thumbnails = nullptr;
    const Settings *largeSettings = nullptr; // none: no run at twice the size
    const FolderRunSummary *largeThumbnails = nullptr;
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
QList<AlbumImage> albumImages(const QString &folder, bool withThumbnailSizes, bool allFormats,
    const ThumbnailRuns &runs, QStringList &stale)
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
        if (withThumbnailSizes && image.hasThumbnail) {
            image.thumbnail = pictureSize(file);
            if (!runs.largeSettings
                || madeInThisRun(*runs.largeSettings, *runs.largeThumbnails, name))
                if (const QSize large
                    = pictureSize(folder + LargeThumbnailFolder + QLatin1Char('/') + thumbnail);
                    large.isValid())
                    image.largerThumbnails = { { LargeThumbnailFolder, large } };
        }
        images.append(image);
    }
    return images;
}

} // namespace

Settings largeThumbnailSettings(const Settings &albumThumbnails)
{
    Settings large = albumThumbnails;
    large.OutDir = QLatin1Char('\\') + LargeThumbnailFolder + QLatin1Char('\\');
    // Twice a size within its range fits the field (a size beyond it would
    // wrap round to a negative one).
    large.ThumbSize = qint16(2 * SettingRanges::ThumbSize.held(albumThumbnails.ThumbSize));
    // What the effects measure in pixels doubles too, so both sizes look alike.
    large.BorderWidth = qint16(2 * SettingRanges::BorderWidth.held(albumThumbnails.BorderWidth));
    large.BtnDepth = qint16(2 * SettingRanges::BtnDepth.held(albumThumbnails.BtnDepth));
    large.PatDepth = qint16(2 * SettingRanges::PatDepth.held(albumThumbnails.PatDepth));
    return large;
}

bool AlbumResult::thumbnailsSaved() const
{
    return (!thumbnailsMade || thumbnails.allSaved())
        && (!largeThumbnailsMade || largeThumbnails.allSaved());
}

AlbumResult makeAlbum(JobContext &job, const AlbumOptions &options)
{
    AlbumResult result;
    const Settings &settings = job.settings;
    const QString folder = withTrailingSlash(settings.CurDir);
    result.pagePath = folder + QStringLiteral("index.html");
    if (!QFileInfo(folder).isDir()) {
        job.host.showMessage(
            MessageIcon::Critical, QStringLiteral("Folder not found: \r") + folder);
        return result;
    }

    const bool modern = settings.albumStyle == AlbumStyle::Modern;
    // The album expects its thumbnails in index/ under their own names:
    // the output settings say so for its runs only.
    Settings forAlbum = settings;
    forAlbum.OutPrefix.clear();
    forAlbum.OutSuffix.clear();
    forAlbum.OutDir = QStringLiteral("\\index\\");
    const Settings large = largeThumbnailSettings(forAlbum);
    ThumbnailRuns runs;
    if (settings.HtmlMakeThumbs == 1) {
        SecondPassHost passes(job.host);
        JobContext thumbs { forAlbum, job.CurFile, job.pictures, passes, job.run,
            job.programFolder };
        result.thumbnails = ProcessFolder(thumbs, options.folderRun);
        result.thumbnailsMade = true;
        runs.settings = &forAlbum;
        runs.thumbnails = &result.thumbnails;
        // A page of thumbnails that were never made would replace a good one.
        if (result.thumbnails.stopped)
            return result;
        // The page for phones shows thumbnails at twice the size on sharper
        // screens; thumbnails at the images' own size are large enough as
        // they are.
        if (modern && settings.MakeThumb == 1 && !result.thumbnails.failed) {
            passes.startSecondPass();
            JobContext largeThumbs { large, job.CurFile, job.pictures, passes, job.run,
                job.programFolder };
            result.largeThumbnails = ProcessFolder(largeThumbs, options.folderRun);
            result.largeThumbnailsMade = true;
            runs.largeSettings = &large;
            runs.largeThumbnails = &result.largeThumbnails;
            if (result.largeThumbnails.stopped)
                return result;
        }
    }

    QString title;
    if (settings.HtmlTitleMode == 0)
        title = QDir(folder).dirName();
    else if (settings.HtmlTitleMode == 2)
        title = job.host.askText(QStringLiteral("Please enter the title for this album:"),
            QStringLiteral("Album Title"), settings.HtmlTitle);

    QStringList stale;
    const AlbumPageInput input { settings, title,
        albumImages(folder, modern, settings.allFormats, runs, stale),
        placeBackground(settings, job.programFolder, folder, job.host), options.compiled };
    if (!stale.isEmpty())
        job.host.showMessage(MessageIcon::Information,
            staleThumbnailsMessage(folder + QStringLiteral("index/"), stale));
    const QByteArray page = modern ? buildModernAlbumPage(input).toUtf8()
                                   : encodeAlbumPage(buildAlbumPage(input)) + "\r\n";
    const Result<void> written = writeWholeFile(result.pagePath, page);
    if (!written) {
        job.host.showMessage(MessageIcon::Critical,
            QStringLiteral("The album could not be written: \r%1")
                .arg(failureText(written.error())));
        return result;
    }
    result.written = true;

    if (job.host.askYesNo(MessageIcon::Information,
            QStringLiteral("Your HTML album has been created at:\n%1\n\n"
                           "Would you like to view it now?")
                .arg(result.pagePath))) {
        job.host.openDocument(result.pagePath);
    }
    return result;
}

} // namespace Orvella
