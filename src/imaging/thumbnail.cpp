#include "imaging/thumbnail.h"

#include "common/paths.h"
#include "imaging/imageloader.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <algorithm>

namespace Orvella {

namespace {

int roundedSide(float value)
{
    return std::max(1, roundHalfEven(value));
}

ThumbError::Entry entryOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return ThumbError::Folder;
    if (S_ISFIFO(mode))
        return ThumbError::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return ThumbError::Device;
    if (S_ISSOCK(mode))
        return ThumbError::Socket;
    return ThumbError::OtherEntry;
}

// What stands at `path`, if it is not an ordinary file to load: a regular
// file whose name does not begin with a dot (the hidden files of this
// system). One the user may not read is there all the same: loading it says
// why.
std::optional<ThumbError> notAnOrdinaryFile(const QString &path)
{
    if (QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
        return ThumbError { ThumbError::NotFound, path, {}, {} };
    return entryProblem(path);
}

} // namespace

std::optional<ThumbError> entryProblem(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return ThumbError { ThumbError::NotFound, path, {}, {} };
        return ThumbError { ThumbError::Unreachable, path,
            Error { .reason = QString::fromLocal8Bit(std::strerror(error)) }, {} };
    }
    if (!S_ISREG(status.st_mode))
        return ThumbError { ThumbError::NotRegularFile, path, {}, {}, entryOf(status.st_mode) };
    return std::nullopt;
}

QSize thumbnailSize(QSize source, int makeThumb, int thumbSize)
{
    const float w = float(source.width());
    const float h = float(source.height());
    float target;
    if (makeThumb == 1)
        target = float(std::max(1, thumbSize));
    else
        target = w > h ? w : h;

    if (w > h) {
        const float ratio = target / w;
        return QSize(roundedSide(target), roundedSide(ratio * h));
    }
    const float ratio = target / h;
    return QSize(roundedSide(ratio * w), roundedSide(target));
}

Result<void, ThumbError> loadSourcePicture(WorkingPictures &pictures, const Settings &settings,
    const QString &curFile, const DrawSizeRule &drawSize)
{
    const QString path = joinPath(settings.CurDir, curFile);
    if (const std::optional<ThumbError> notOrdinary = notAnOrdinaryFile(path))
        return *notOrdinary;

    // The previous image's pixels go before the next one is decoded, so that
    // a job holds one large picture at a time (a failure empties both anyway).
    releasePictures(pictures);
    Result<Picture> loaded = LoadPictureFile(
        path, drawSize, settings.maxImagePixels, pictures.pool.get(), pictures.memory.get());
    if (!loaded)
        return ThumbError { ThumbError::Unreadable, path, loaded.error(), {} };
    if (loaded->isEmpty())
        return ThumbError { ThumbError::Unreadable, path, {}, {} };
    pictures.source = std::move(loaded).value();
    return {};
}

Result<void, ThumbError> drawWorkingPicture(
    WorkingPictures &pictures, const Picture &picture, QSize size, const QString &path)
{
    // A fresh working picture: no auto-size from now on, nothing drawn.
    PictureBuffer &work = pictures.Picture1;
    work.setAutoSize(false);
    ResizeBuffer(work, 0, 0);
    SetPicture(work, pictures.PicBlank);
    // At the picture's own size its pixels are the working picture: shared,
    // not copied, until an effect draws on it.
    const bool drawn = size == picture.size() ? ShowPicture(work, picture)
                                              : ResizeBuffer(work, size.width(), size.height());
    if (!drawn) {
        // Never leave the previous image where it could be saved under this name.
        releasePictures(pictures);
        return ThumbError { ThumbError::TooLarge, path, {}, size };
    }
    if (size != picture.size())
        DrawPicture(work, picture, 0, 0, size.width(), size.height());
    return {};
}

void releasePictures(WorkingPictures &pictures)
{
    PictureBuffer &work = pictures.Picture1;
    work.setAutoSize(false);
    ResizeBuffer(work, 0, 0);
    SetPicture(work, Picture());
    pictures.source = Picture();
}

Result<void, ThumbError> GetThumb(
    WorkingPictures &pictures, const Settings &settings, const QString &curFile)
{
    const int makeThumb = settings.MakeThumb;
    const int thumbSize = settings.ThumbSize;
    const Result<void, ThumbError> loaded = loadSourcePicture(pictures, settings, curFile,
        [=](QSize full) { return thumbnailSize(full, makeThumb, thumbSize); });
    if (!loaded) {
        if (loaded.error().kind != ThumbError::NotFound)
            releasePictures(pictures);
        return loaded;
    }
    const QSize size = thumbnailSize(pictures.source.size(), makeThumb, thumbSize);
    return drawWorkingPicture(pictures, pictures.source, size, joinPath(settings.CurDir, curFile));
}

} // namespace Orvella
