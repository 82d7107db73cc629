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
    const QString existing = frameElementPath(folder, previewName);
    return existing.isEmpty() ? joinPath(folder, previewName) : existing;
}

} // namespace

Picture framePreviewSample()
{
    static const Picture sample(QImage(QStringLiteral(":/frames/framesample.png")));
    return sample;
}

bool MakeFramePreview(const QString &folder, JobHost &host, RunMemory &run)
{
    if (!CheckFrameElements(folder, host, run))
        return false;
    PictureBuffer canvas(WorkspaceColour, true);
    SetPicture(canvas, framePreviewSample());
    if (!DrawFrame(canvas, folder, host, run))
        return false;
    const Result<void> saved = SaveBitmapFile(TakeImage(canvas), previewPath(folder));
    if (!saved) {
        host.showMessage(MessageIcon::Exclamation, saved.error().text);
        return false;
    }
    return true;
}

QString framePreviewFile(const QString &folder, JobHost &host, RunMemory &run)
{
    const QString existing = frameElementPath(folder, previewName);
    if (!existing.isEmpty())
        return existing;
    if (MakeFramePreview(folder, host, run))
        return previewPath(folder);
    return {};
}

} // namespace Orvella
