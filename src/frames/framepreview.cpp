/*
 * Makes and finds the preview bitmap kept in a frame's folder. framePreviewFile returns an
 * existing file straight away and otherwise calls MakeFramePreview, which frames the built-in
 * sample through ApplyFrame and saves the result.
 */
#include "frames/framepreview.h"

#include "common/paths.h"
#include "frames/framedrawing.h"
#include "imaging/picturebuffer.h"
#include "imaging/workingpictures.h"

#include <QImage>

namespace Orvella {

namespace {

const QString previewName = QStringLiteral("preview.bmp");

// The preview file of the folder: the one there is, in whatever letter case,
// or else where a new one goes.
QString previewPath(const QString &folder)
{
    // Reusing a spelling such as "Preview.BMP" avoids a second preview beside it where file names
    // are case-sensitive.
    const QString existing = frameElementPath(folder, previewName);
    return existing.isEmpty() ? joinPath(folder, previewName) : existing;
}

} // namespace

QString framePreviewName()
{
    return previewName;
}

Picture framePreviewSample()
{
    // Loaded on the first call and shared by later ones.
    static const Picture sample(QImage(QStringLiteral(":/frames/framesample.png")));
    return sample;
}

Result<void, FrameError> MakeFramePreview(const QString &folder, RunMemory &run)
{
    PictureBuffer canvas(WorkspaceColour, true);
    SetPicture(canvas, framePreviewSample());
    const Result<void, FrameError> framed = ApplyFrame(canvas, folder, run);
    // Leaving before the save keeps an earlier preview file untouched when framing fails.
    if (!framed)
        return framed;
    const Result<void> saved = SaveBitmapFile(TakeImage(canvas), previewPath(folder));
    if (!saved)
        return FrameError { FrameError::PreviewNotSaved, previewName, folder, saved.error() };
    return {};
}

Result<QString, FrameError> framePreviewFile(const QString &folder, RunMemory &run)
{
    // An existing file is not compared with the pieces, so whoever replaces pieces has to delete
    // it to get a new drawing.
    const QString existing = frameElementPath(folder, previewName);
    if (!existing.isEmpty())
        return existing;
    const Result<void, FrameError> made = MakeFramePreview(folder, run);
    if (!made)
        return made.error();
    return previewPath(folder);
}

} // namespace Orvella
