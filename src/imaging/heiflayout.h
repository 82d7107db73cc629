#pragma once

#include <QByteArray>
#include <QHash>

#include <optional>

namespace Orvella {

// What the boxes of a HEIF file declare about its items, read before libheif
// reads the file: libheif's reading takes time growing with about the square of
// the number of items (seconds for a few thousand), and it decodes every
// tile of a grid separately, so a file made of thousands of tiny tiles must
// be refused on these counts alone. Only the box headers are read; nothing
// here is trusted beyond the counts and transforms it reports.
struct HeifLayout
{
    // The largest number of items the item information, locations or
    // property associations declare.
    qint64 items = 0;
    // The most tiles (derived-image references) one item is made of.
    qint64 largestGrid = 0;
    // Each item's rotation and mirroring, in the order they apply
    // ("r1" for a quarter turn, "m0" for a mirror about the vertical axis);
    // an item without either is absent.
    QHash<quint32, QByteArray> transforms;
};

// The layout of a HEIF file's meta box, or nothing when the file has none
// that can be read.
std::optional<HeifLayout> readHeifLayout(const QByteArray &data);

} // namespace Orvella
