#include "album/album.h"

#include "album/albumpage.h"
#include "common/filewriting.h"
#include "common/paths.h"
#include "imaging/imageloader.h"
#include "jobs/imagelist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        return fail(picture.error().text);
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
    if (!copied)
        return fail(copied.error().text);
    return name;
}

QList<AlbumImage> albumImages(const QString &folder, bool allFormats)
{
    QList<AlbumImage> images;
    for (const QString &name : listImageFiles(folder, allFormats)) {
        const QFileInfo info(folder + name);
        images.append({ name, info.size(), info.lastModified().date() });
    }
    return images;
}

} // namespace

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

    if (settings.HtmlMakeThumbs == 1) {
        // The album expects its thumbnails in index/ under their own names:
        // the output settings say so for this run only.
        Settings forAlbum = settings;
        forAlbum.OutPrefix.clear();
        forAlbum.OutSuffix.clear();
        forAlbum.OutDir = QStringLiteral("\\index\\");
        JobContext thumbs { forAlbum, job.CurFile, job.pictures, job.host, job.run,
            job.programFolder };
        result.thumbnails = ProcessFolder(thumbs, options.folderRun);
        result.thumbnailsMade = true;
        // A page of thumbnails that were never made would replace a good one.
        if (result.thumbnails.stopped)
            return result;
    }

    QString title;
    if (settings.HtmlTitleMode == 0)
        title = QDir(folder).dirName();
    else if (settings.HtmlTitleMode == 2)
        title = job.host.askText(QStringLiteral("Please enter the title for this album:"),
            QStringLiteral("Album Title"), settings.HtmlTitle);

    const AlbumPageInput input { settings, title, albumImages(folder, settings.allFormats),
        placeBackground(settings, job.programFolder, folder, job.host), options.compiled };
    const QByteArray page = encodeAlbumPage(buildAlbumPage(input)) + "\r\n";
    const Result<void> written = writeWholeFile(result.pagePath, page);
    if (!written) {
        job.host.showMessage(MessageIcon::Critical,
            QStringLiteral("The album could not be written: \r%1").arg(written.error().text));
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
