#include "effects/buttonizer.h"

#include "common/settingsranges.h"
#include "effects/effectrules.h"

#include <algorithm>
#include <array>

namespace Orvella {

using namespace EffectMath;

ButtonizerParameters buttonizerParameters(const Settings &settings)
{
    ButtonizerParameters p;
    p.strength = SettingRanges::BtnStrength.held(settings.BtnStrength) / 100.0;
    p.contrast = SettingRanges::BtnContrast.held(settings.BtnContrast) / 100.0;
    p.depth = SettingRanges::BtnDepth.held(settings.BtnDepth);
    p.edgeOnly = settings.BtnEdgeOnly != 0;
    if (p.depth > 0)
        p.gain = 1 + p.strength / p.depth;
    p.lightOffset = (1 - p.contrast) * (128 * p.strength + 127);
    p.darkOffset = (1 - p.contrast) * 128 * (1 - p.strength);
    // Worked out from the double C, then held in single precision.
    p.midOffset = float(128 * (1 - p.contrast));
    return p;
}

RgbColor buttonizerContrast(RgbColor pixel, const ButtonizerParameters &p)
{
    const auto channel = [&](int v) { return roundChannel(v * p.contrast + p.midOffset); };
    const float blue = float(blueOf(pixel)) * float(p.contrast) + p.midOffset;
    return clampedColor(channel(redOf(pixel)), channel(greenOf(pixel)), roundChannel(blue));
}

RgbColor buttonizerLight(RgbColor pixel, const ButtonizerParameters &p)
{
    const auto channel
        = [&](int v) { return roundChannel((v * p.contrast + p.lightOffset) * p.gain); };
    const float blue
        = (float(blueOf(pixel)) * float(p.contrast) + float(p.lightOffset)) * float(p.gain);
    return cappedColor(channel(redOf(pixel)), channel(greenOf(pixel)), roundChannel(blue));
}

RgbColor buttonizerDark(RgbColor pixel, const ButtonizerParameters &p)
{
    const auto channel
        = [&](int v) { return roundChannel((v * p.contrast + p.darkOffset) / p.gain); };
    const float blue
        = (float(blueOf(pixel)) * float(p.contrast) + float(p.darkOffset)) / float(p.gain);
    return clampedColor(channel(redOf(pixel)), channel(greenOf(pixel)), roundChannel(blue));
}

namespace {

using PixelTransform = RgbColor (*)(RgbColor, const ButtonizerParameters &);

// Applies a transform to the pixels x0..x1 of row y, clipped to the picture.
void transformRow(PictureBuffer &b, int y, int x0, int x1, PixelTransform transform,
    const ButtonizerParameters &p)
{
    if (y < 0 || y >= b.height())
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, b.width() - 1);
    quint32 *row = b.scanLine(y);
    for (int x = x0; x <= x1; ++x)
        row[x] = quint32(transform(RgbColor(row[x] & 0x00ffffffu), p)) | PictureBuffer::OpaqueBits;
}

// The same down column x, rows y0..y1.
void transformColumn(PictureBuffer &b, int x, int y0, int y1, PixelTransform transform,
    const ButtonizerParameters &p)
{
    if (x < 0 || x >= b.width())
        return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, b.height() - 1);
    for (int y = y0; y <= y1; ++y) {
        quint32 &word = b.scanLine(y)[x];
        word = quint32(transform(RgbColor(word & 0x00ffffffu), p)) | PictureBuffer::OpaqueBits;
    }
}

} // namespace

void ApplyButtonizer(
    PictureBuffer &Picture1, const ButtonizerParameters &p, const StopCheck &stopRequested)
{
    PictureBuffer &picture = Picture1;
    const int w = picture.width();
    const int h = picture.height();

    if (!p.edgeOnly) {
        // Each channel's result depends on that channel alone: look it up.
        std::array<quint32, 256> red, green, blue;
        for (int v = 0; v < 256; ++v) {
            red[v] = quint32(buttonizerContrast(rgb(v, 0, 0), p)) & 0xffu;
            green[v] = quint32(buttonizerContrast(rgb(0, v, 0), p)) & 0xff00u;
            blue[v] = quint32(buttonizerContrast(rgb(0, 0, v), p)) & 0xff0000u;
        }
        RewritePass pass(picture);
        for (int y = 0; y < h; ++y) {
            const quint32 *row = pass.source(y);
            quint32 *out = pass.target(y);
            for (int x = 0; x < w; ++x) {
                const quint32 word = row[x];
                out[x] = red[word & 0xff] | green[word >> 8 & 0xff] | blue[word >> 16 & 0xff]
                    | PictureBuffer::OpaqueBits;
            }
        }
    }

    // Each pass lays four bands, in this order; later passes read what earlier
    // ones wrote, so the bevel compounds towards the edges. The top-left and
    // bottom-right corners are mitred; at the other two a two-pixel diagonal
    // belongs to no band and keeps its colour.
    for (int d = p.depth; d >= 1; --d) {
        for (int k = 0; k <= d; ++k)
            transformRow(picture, k, k, w - 2 - k, buttonizerLight, p);
        for (int k = 0; k <= d; ++k)
            transformRow(picture, h - k, k + 2, w - k, buttonizerDark, p);
        for (int k = 0; k <= d; ++k)
            transformColumn(picture, k, k + 1, h - 1 - k, buttonizerLight, p);
        for (int k = 0; k <= d; ++k)
            transformColumn(picture, w - k, k + 1, h - 1 - k, buttonizerDark, p);
        if (stopRequested())
            return;
    }
}

} // namespace Orvella
