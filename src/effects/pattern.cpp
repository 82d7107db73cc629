#include "effects/pattern.h"

#include "app/paths.h"
#include "effects/effectrules.h"
#include "imaging/imageloader.h"
#include "imaging/picturebuffer.h"

#include <QFileInfo>

#include <algorithm>

namespace Orvella {

using namespace EffectMath;

RgbColor patternBlend(RgbColor photo, RgbColor pattern, double share)
{
    const auto channel = [&](int v, int p) { return roundChannel(v * share + p * (1 - share)); };
    const float shareF = float(share);
    const float blue = float(blueOf(photo)) * shareF + float(blueOf(pattern)) * (1.0f - shareF);
    return clampedColor(channel(redOf(photo), redOf(pattern)),
                        channel(greenOf(photo), greenOf(pattern)), roundChannel(blue));
}

RgbColor patternBandPixel(RgbColor photo, RgbColor pattern, int k, int depth)
{
    const float h = 1.0f / float(depth);
    const auto channel = [&](int v, int p) {
        return roundChannel((v * double(h)) * k + (depth - k) * (double(h) * p));
    };
    const float blue = (float(blueOf(photo)) * h) * float(k)
                       + float(depth - k) * (h * float(blueOf(pattern)));
    return cappedColor(channel(redOf(photo), redOf(pattern)),
                       channel(greenOf(photo), greenOf(pattern)), roundChannel(blue));
}

namespace {

bool patternFileExists(const QString &storedPath)
{
    return !storedPath.isEmpty() && QFileInfo(localPath(storedPath)).isFile();
}

QString notFoundMessage(const QString &storedPath)
{
    return QStringLiteral("Pattern file not found: \r") + storedPath;
}

// Runs fn(k, x, y) for the positions of one band line, clipped to the picture.
template<typename Fn>
void rowRun(PictureBuffer &b, int y, int x0, int x1, Fn fn)
{
    if (y < 0 || y >= b.height())
        return;
    for (int x = std::max(x0, 0); x <= std::min(x1, b.width() - 1); ++x)
        fn(x, y);
}

template<typename Fn>
void columnRun(PictureBuffer &b, int x, int y0, int y1, Fn fn)
{
    if (x < 0 || x >= b.width())
        return;
    for (int y = std::max(y0, 0); y <= std::min(y1, b.height() - 1); ++y)
        fn(x, y);
}

} // namespace

void PreparePatternForRun(Settings &settings, JobHost &host)
{
    if (settings.UsePattern != 1 || patternFileExists(settings.PatFile))
        return;
    host.showMessageOnce(MessageIcon::None, notFoundMessage(settings.PatFile));
    const QString chosen = host.choosePatternFile(settings.PatFile);
    if (!chosen.isEmpty())
        settings.PatFile = chosen;
}

std::optional<Picture> LoadPattern(JobContext &job)
{
    QString path = job.settings.PatFile;
    if (!patternFileExists(path)) {
        job.host.showMessageOnce(MessageIcon::None, notFoundMessage(path));
        const QString chosen = job.host.choosePatternFile(path);
        if (!patternFileExists(chosen))
            return std::nullopt;
        path = chosen;
    }
    const Result<Picture> pattern = LoadPictureFile(localPath(path));
    if (!pattern || pattern->isEmpty()) {
        job.host.showMessageOnce(MessageIcon::Exclamation,
                                 QStringLiteral("Pattern file could not be read: \r%1\r%2")
                                     .arg(path, pattern ? QString() : pattern.error().text));
        return std::nullopt;
    }

    // Tiles aligned with the top-left corner; the last ones are cut.
    PictureBuffer &tiled = job.pictures.picPattern;
    const PictureBuffer &work = job.pictures.Picture1;
    ResizeBuffer(tiled, work.width(), work.height());
    for (int x = 0; x <= tiled.width(); x += pattern->width()) {
        for (int y = 0; y <= tiled.height(); y += pattern->height())
            DrawPicture(tiled, *pattern, x, y);
    }
    return *pattern;
}

void ApplyPattern(JobContext &job)
{
    const double share = job.settings.PatContrast / 100.0;
    const int depth = std::max(0, int(job.settings.PatDepth));
    PictureBuffer &picture = job.pictures.Picture1;
    const int w = picture.width();
    const int h = picture.height();
    if (!LoadPattern(job))
        return;
    const PictureBuffer &pattern = job.pictures.picPattern;

    if (job.settings.PatEdgeOnly == 0) {
        for (int y = 0; y < h; ++y) {
            quint32 *row = picture.scanLine(y);
            const quint32 *tile = pattern.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const RgbColor blended = patternBlend(RgbColor(row[x] & 0x00ffffffu),
                                                      RgbColor(tile[x] & 0x00ffffffu), share);
                row[x] = quint32(blended) | PictureBuffer::OpaqueBits;
            }
        }
    }
    if (depth == 0)
        return;

    // Four bands in this order, each of the lines k = 0..D. Row H and column W
    // lie outside, so the last row and column keep 1/D of the photograph; the
    // corners split along diagonals without gap or overlap.
    int k = 0;
    const auto blend = [&](int x, int y) {
        WritePixel(picture, x, y,
                   patternBandPixel(ReadPixel(picture, x, y), ReadPixel(pattern, x, y), k, depth));
    };
    for (k = 0; k <= depth; ++k)
        rowRun(picture, k, k - 1, w - k + 1, blend);
    for (k = 0; k <= depth; ++k)
        rowRun(picture, h - k, k - 1, w - k + 1, blend);
    for (k = 0; k <= depth; ++k)
        columnRun(picture, k, k + 2, h - k - 2, blend);
    for (k = 0; k <= depth; ++k)
        columnRun(picture, w - k, k + 2, h - k - 2, blend);
}

} // namespace Orvella
