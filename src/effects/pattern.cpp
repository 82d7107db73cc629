#include "effects/pattern.h"

#include "common/settingsranges.h"
#include "effects/effectrules.h"
#include "imaging/imageloader.h"
#include "imaging/picturebuffer.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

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
    const float blue
        = (float(blueOf(photo)) * h) * float(k) + float(depth - k) * (h * float(blueOf(pattern)));
    return cappedColor(channel(redOf(photo), redOf(pattern)),
        channel(greenOf(photo), greenOf(pattern)), roundChannel(blue));
}

namespace {

// Runs fn(k, x, y) for the positions of one band line, clipped to the picture.
template<typename Fn> void rowRun(PictureBuffer &b, int y, int x0, int x1, Fn fn)
{
    if (y < 0 || y >= b.height())
        return;
    for (int x = std::max(x0, 0); x <= std::min(x1, b.width() - 1); ++x)
        fn(x, y);
}

template<typename Fn> void columnRun(PictureBuffer &b, int x, int y0, int y1, Fn fn)
{
    if (x < 0 || x >= b.width())
        return;
    for (int y = std::max(y0, 0); y <= std::min(y1, b.height() - 1); ++y)
        fn(x, y);
}

// The whole-picture blend. A channel's result depends on the photograph's and
// the pattern's values of that channel alone, so on a large picture it is
// looked up: red and green (double precision) in one table, blue (single) in
// the other. Working out the tables costs as much as blending 128 K pixels.
void blendWholePicture(PictureBuffer &picture, const PictureBuffer &pattern, double share)
{
    const int w = picture.width();
    const int h = picture.height();
    RewritePass pass(picture);
    if (qint64(w) * h < 2 * 256 * 256) {
        for (int y = 0; y < h; ++y) {
            const quint32 *row = pass.source(y);
            quint32 *out = pass.target(y);
            const quint32 *tile = pattern.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const RgbColor blended = patternBlend(
                    RgbColor(row[x] & 0x00ffffffu), RgbColor(tile[x] & 0x00ffffffu), share);
                out[x] = quint32(blended) | PictureBuffer::OpaqueBits;
            }
        }
        return;
    }
    std::vector<uchar> redGreen(256 * 256), blue(256 * 256);
    for (int v = 0; v < 256; ++v) {
        for (int t = 0; t < 256; ++t) {
            const RgbColor blended = patternBlend(rgb(v, 0, v), rgb(t, 0, t), share);
            redGreen[std::size_t(v * 256 + t)] = uchar(redOf(blended));
            blue[std::size_t(v * 256 + t)] = uchar(blueOf(blended));
        }
    }
    for (int y = 0; y < h; ++y) {
        const quint32 *row = pass.source(y);
        quint32 *out = pass.target(y);
        const quint32 *tile = pattern.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const quint32 a = row[x];
            const quint32 b = tile[x];
            const quint32 r = redGreen[(a & 0xff) << 8 | (b & 0xff)];
            const quint32 g = redGreen[(a & 0xff00) | (b >> 8 & 0xff)];
            const quint32 bl = blue[(a >> 8 & 0xff00) | (b >> 16 & 0xff)];
            out[x] = r | g << 8 | bl << 16 | PictureBuffer::OpaqueBits;
        }
    }
}

} // namespace

PatternParameters patternParameters(const Settings &settings)
{
    PatternParameters p;
    p.file = settings.PatFile;
    p.share = SettingRanges::PatContrast.held(settings.PatContrast) / 100.0;
    p.depth = SettingRanges::PatDepth.held(settings.PatDepth);
    p.edgeOnly = settings.PatEdgeOnly != 0;
    return p;
}

bool patternFileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

Result<Picture, PatternError> LoadPattern(WorkingPictures &pictures, const QString &file)
{
    if (!patternFileExists(file))
        return PatternError { PatternError::NotFound, file, {} };
    const Result<Picture> pattern = LoadPictureFile(file);
    if (!pattern || pattern->isEmpty())
        return PatternError { PatternError::Unreadable, file,
            pattern ? std::nullopt : std::optional(pattern.error()) };

    // Tiles aligned with the top-left corner; the last ones are cut.
    PictureBuffer &tiled = pictures.picPattern;
    const PictureBuffer &work = pictures.Picture1;
    // Without memory for the tiles the pattern cannot be had: the bands would
    // read beyond the old, smaller tiling.
    if (!ResizeBuffer(tiled, work.width(), work.height()))
        return PatternError { PatternError::NoMemory, file, {}, work.size() };
    for (int x = 0; x <= tiled.width(); x += pattern->width()) {
        for (int y = 0; y <= tiled.height(); y += pattern->height())
            DrawPicture(tiled, *pattern, x, y);
    }
    return *pattern;
}

Result<void, PatternError> ApplyPattern(WorkingPictures &pictures, const PatternParameters &p)
{
    const double share = p.share;
    const int depth = p.depth;
    PictureBuffer &picture = pictures.Picture1;
    const int w = picture.width();
    const int h = picture.height();
    const Result<Picture, PatternError> loaded = LoadPattern(pictures, p.file);
    if (!loaded)
        return loaded.error();
    const PictureBuffer &pattern = pictures.picPattern;

    if (!p.edgeOnly)
        blendWholePicture(picture, pattern, share);
    if (depth == 0)
        return {};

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
    return {};
}

} // namespace Orvella
