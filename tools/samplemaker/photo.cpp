/*
 * Paints a scene and then wears it down to look photographed. The scene and the darkened corners
 * are drawn in RGB32; the result is converted to RGBX8888, whose byte order the blur and the grain
 * rely on. One generator, seeded once, feeds first the scene and then the grain, so a scene that
 * draws one more number also shifts the grain.
 */
#include "photo.h"

#include "coastscenes.h"
#include "countryscenes.h"
#include "flowerscene.h"
#include "harbourscene.h"
#include "noise.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvella::SampleMaker {

namespace {

// The lens: corners a little darker than the middle.
void paintVignette(QImage &image, double strength)
{
    QPainter p(&image);
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    // The radius is half the diagonal, so stop 1.0 falls on the corners. At strength 0.3 they get
    // black at alpha 76, while nothing within 55% of that radius changes.
    QRadialGradient g(centre, std::hypot(centre.x(), centre.y()));
    g.setColorAt(0.0, QColor(0, 0, 0, 0));
    g.setColorAt(0.55, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, int(255 * strength)));
    p.fillRect(image.rect(), g);
}

// A 1-2-1 blur both ways: edges as soft as a real lens draws them. RGBX8888 only.
void soften(QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    if (w < 3 || h < 3)
        return;
    std::vector<uchar> row(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        uchar *line = image.scanLine(y);
        std::copy(line, line + row.size(), row.begin());
        for (int x = 1; x < w - 1; ++x)
            for (int c = 0; c < 3; ++c)
                line[x * 4 + c] = uchar(
                    (row[(x - 1) * 4 + c] + 2 * row[x * 4 + c] + row[(x + 1) * 4 + c] + 2) >> 2);
    }
    // The row above is already overwritten with its final value when the next row needs it, so its
    // sideways-blurred content is carried along in a buffer. Reading it from the image would smear
    // colour downwards.
    std::vector<uchar> above(image.scanLine(0), image.scanLine(0) + row.size());
    for (int y = 1; y < h - 1; ++y) {
        uchar *line = image.scanLine(y);
        const uchar *below = image.constScanLine(y + 1);
        std::copy(line, line + row.size(), row.begin());
        for (size_t i = 0; i < row.size(); ++i)
            line[i] = uchar((above[i] + 2 * row[i] + below[i] + 2) >> 2);
        above.swap(row);
    }
}

// Sensor noise: a little luminance grain, triangular in distribution. RGBX8888 only.
void addGrain(QImage &image, Rng &rng, int amplitude)
{
    if (amplitude <= 0)
        return;
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        quint32 r = 0;
        for (int x = 0; x < image.width(); ++x) {
            // Two pixels' worth of noise from each 32-bit draw.
            r = x % 2 ? r >> 16 : rng.bits();
            // Two bytes sum to 0..510, so the centred value runs from -255 to 255, with the middle
            // likeliest. Amplitude 5 gives at most 1275 / 256, cut to 4, in either direction.
            const int noise = (int(r & 0xff) + int((r >> 8) & 0xff) - 255) * amplitude / 256;
            for (int c = 0; c < 3; ++c)
                line[x * 4 + c] = uchar(std::clamp(line[x * 4 + c] + noise, 0, 255));
        }
    }
}

} // namespace

QImage renderPhoto(Scene scene, QSize size, quint32 seed, const Daylight &day, int grain)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    Rng rng(seed);
    switch (scene) {
    case Scene::Countryside:
        drawCountryside(image, rng, day);
        break;
    case Scene::Lighthouse:
        drawLighthouse(image, rng, day);
        break;
    case Scene::TallTree:
        drawTallTree(image, rng, day);
        break;
    case Scene::Beach:
        drawBeach(image, rng, day);
        break;
    case Scene::Harbour:
        drawHarbour(image, rng, day);
        break;
    case Scene::Flowers:
        drawFlowers(image, rng, day);
        break;
    }
    paintVignette(image, 0.3);
    QImage photo = image.convertToFormat(QImage::Format_RGBX8888);
    // Grain has to follow the blur, which would otherwise average it away between neighbouring
    // pixels.
    soften(photo);
    addGrain(photo, rng, grain);
    return photo;
}

} // namespace Orvella::SampleMaker
