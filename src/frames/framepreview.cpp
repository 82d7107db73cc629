#include "frames/framepreview.h"

#include "app/paths.h"
#include "frames/framedrawing.h"
#include "imaging/picturebuffer.h"
#include "imaging/workingpictures.h"

#include <QFileInfo>
#include <QImage>

namespace Orvella {

namespace {

QString previewPath(const QString &folder)
{
    return joinPath(folder, QStringLiteral("preview.bmp"));
}

} // namespace

Picture framePreviewSample()
{
    static const Picture sample(QImage(QStringLiteral(":/frames/framesample.png")));
    return sample;
}

bool MakeFramePreview(const QString &folder, JobHost &host)
{
    if (!CheckFrameElements(folder, host))
        return false;
    PictureBuffer canvas(WorkspaceColour, true);
    SetPicture(canvas, framePreviewSample());
    if (!DrawFrame(canvas, folder, host))
        return false;
    const Result<void> saved = SaveBitmapFile(TakeImage(canvas), previewPath(folder));
    if (!saved) {
        host.showMessage(MessageIcon::Exclamation, saved.error().text);
        return false;
    }
    return true;
}

QString framePreviewFile(const QString &folder, JobHost &host)
{
    const QString path = previewPath(folder);
    if (QFileInfo(path).isFile() || MakeFramePreview(folder, host))
        return path;
    return {};
}

} // namespace Orvella
