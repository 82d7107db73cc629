#include "jobs/outputnaming.h"

#include "common/paths.h"
#include "imaging/jpegwriter.h"
#include "imaging/picturebuffer.h"
#include "jobs/failuremessages.h"
#include "jobs/imagelist.h"
#include "jobs/jobmessages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace Orvella {

QString outputFolder(const Settings &settings)
{
    const QString location = localPath(settings.OutDir);
    if (settings.OutDir.startsWith(QLatin1Char('\\')))
        return withTrailingSlash(settings.CurDir) + location.mid(1);
    // A location that is not absolute is taken below the image folder too,
    // never below whatever folder the program happened to start in; empty
    // means the image folder itself, as the output settings dialog stores it.
    if (!location.startsWith(QLatin1Char('/')))
        return withTrailingSlash(settings.CurDir) + location;
    return location;
}

QString outputFilePath(const Settings &settings, const QString &curFile)
{
    // The last four characters are the dot and a three-letter extension. With
    // the more-formats switch an image's longer extension goes whole, so that
    // photo.heic and photo.jpeg give photo.jpg, where the album looks for it.
    qsizetype cut = 4;
    if (settings.allFormats && hasImageExtension(curFile, true))
        cut = curFile.size() - curFile.lastIndexOf(QLatin1Char('.'));
    const QString base = curFile.left(std::max<qsizetype>(0, curFile.size() - cut));
    return outputFolder(settings) + settings.OutPrefix + base + settings.OutSuffix
        + QStringLiteral(".jpg");
}

Result<void> createOutputFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return {};
    // Each part that ends with '/' is a folder; the root is never touched.
    for (qsizetype at = folder.indexOf(QLatin1Char('/'), 1); at > 0;
         at = folder.indexOf(QLatin1Char('/'), at + 1)) {
        const QString part = folder.left(at);
        if (QFileInfo::exists(part) || QFileInfo(part).isSymLink())
            continue;
        if (::mkdir(QFile::encodeName(part).constData(), 0777) != 0) {
            const int error = errno;
            return Error::message(folderNotMadeMessage(error, part + QLatin1Char('/')));
        }
    }
    return {};
}

Result<QByteArray, JpegError> encodeThumb(PictureBuffer &Picture1, int quality)
{
    // What is saved is what the picture shows; its pixels are not copied.
    SetPicture(Picture1, TakeImage(Picture1));
    return compressJpeg(Picture1.background(), quality);
}

Result<SaveResult> saveEncodedThumbnail(
    const QString &folder, const QString &path, const QByteArray &jpeg, JobHost &host)
{
    const Result<void> made = createOutputFolder(folder);
    if (!made)
        return made.error();
    const Result<void, JpegError> written = writeJpegFile(jpeg, path);
    if (written)
        return SaveResult::Saved;
    reportJpegError(host, written.error());
    return SaveResult::NotWritten;
}

SaveResult saveEncodedThumbnailBeneath(const TreeFiles &tree, const QString &folder,
    const QString &path, const QByteArray &jpeg, JobHost &host)
{
    const qsizetype below = tree.root().size();
    const Result<FileHandle> made = tree.makeFolder(folder.mid(below));
    const Result<void> written
        = made ? tree.writeFile(path.mid(below), jpeg) : Result<void>(made.error());
    if (written)
        return SaveResult::Saved;
    reportJpegError(host, JpegError { JpegError::NotWritten, written.error() });
    return SaveResult::NotWritten;
}

Result<SaveResult> SaveThumb(JobContext &job)
{
    const QString folder = outputFolder(job.settings);
    // The folder first: one that cannot be made is the error, even when the
    // picture could not be encoded either.
    const Result<void> made = createOutputFolder(folder);
    if (!made)
        return made.error();
    const Result<QByteArray, JpegError> jpeg
        = encodeThumb(job.pictures.Picture1, job.settings.JpegQuality);
    if (!jpeg) {
        reportJpegError(job.host, jpeg.error());
        return SaveResult::NotWritten;
    }
    return saveEncodedThumbnail(folder, outputFilePath(job.settings, job.CurFile), *jpeg, job.host);
}

} // namespace Orvella
