#pragma once

// Texture layers: computed small, stretched over the frame by the painter.

#include "daylight.h"
#include "noise.h"

#include <QImage>
#include <QSize>

class QPainter;
class QPainterPath;

namespace Orvella::SampleMaker {

// The size of a layer for an area width x height, at most maxWidth wide.
QSize layerSize(double width, double height, double maxWidth);

// A layer of the given size coloured by colourAt(x, y), x and y in [0, 1] across it.
template<typename ColourAt> QImage noiseLayer(QSize size, ColourAt colourAt)
{
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(layer.scanLine(y));
        const double fy = (y + 0.5) / size.height();
        for (int x = 0; x < size.width(); ++x)
            line[x] = colourAt((x + 0.5) / size.width(), fy);
    }
    return layer;
}

// Light and dark blotches for texturing a surface; drawn over the frame, clipped to it.
QImage mottleLayer(Rng &rng, const Frame &f, double cellsAcross, double strength);

// Lays a texture layer over the frame, clipped to clip.
void paintTexture(
    QPainter &p, const Frame &f, const QPainterPath &clip, const QImage &layer, double opacity);

} // namespace Orvella::SampleMaker
