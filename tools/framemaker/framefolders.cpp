/*
 * Draws each design in a fixed table and saves its pieces as BMP files in a folder of its own.
 * writeFrames builds the category/name path and runs the design's function, writeFrame makes the
 * folder and pairs images with file names, and writeBmp encodes one image. An empty Error means
 * success; the first failure is passed straight up, leaving files already written in place.
 */
#include "framefolders.h"

#include "classicframes.h"
#include "frameart.h"
#include "modernframes.h"
#include "naturalframes.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>

#include <utility>

namespace Orvella::FrameMaker {

namespace {

struct FrameDesign
{
    const char *category;
    const char *name;
    Pieces (*make)();
};

// Both strings become folder names, so each pair must be distinct or one frame would overwrite
// another.
const FrameDesign Library[] = {
    { "Modern", "Knit Roses", knitRoses },
    { "Modern", "Brushed Steel", brushedSteel },
    { "Modern", "Simple Mat", simpleMat },
    { "Classic", "Gilded Wood", gildedWood },
    { "Classic", "Dark Walnut", darkWalnut },
    { "Classic", "Silver Leaf", silverLeaf },
    { "Natural", "Bamboo", bamboo },
    { "Natural", "Driftwood", driftwood },
    { "Natural", "Ivy", ivy },
};

Error writeBmp(const QString &path, const QImage &image)
{
    QImageWriter writer(path, "bmp");
    // BMP here keeps colours exactly, so key-colour pixels in the corners still match TP.bmp.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    return {};
}

Error writeFrame(const QString &folder, const Pieces &pieces)
{
    // mkpath also succeeds when the folder already exists, so a repeated run overwrites the files.
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make the folder %1").arg(folder);
    QImage sample(4, 4, QImage::Format_RGB32);
    sample.fill(KeyColour);
    const std::pair<const char *, const QImage *> files[] = {
        { "S_L.bmp", &pieces.left },
        { "S_R.bmp", &pieces.right },
        { "S_T.bmp", &pieces.top },
        { "S_B.bmp", &pieces.bottom },
        { "C_TL.bmp", &pieces.topLeft },
        { "C_TR.bmp", &pieces.topRight },
        { "C_BL.bmp", &pieces.bottomLeft },
        { "C_BR.bmp", &pieces.bottomRight },
        { "TP.bmp", &sample },
    };
    for (const auto &[name, image] : files) {
        const Error error = writeBmp(QDir(folder).filePath(QLatin1String(name)), *image);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace

Error writeFrames(const QString &folder)
{
    for (const FrameDesign &design : Library) {
        const QString path = QDir(folder).filePath(
            QLatin1String(design.category) + QLatin1Char('/') + QLatin1String(design.name));
        // The temporary Pieces lives until writeFrame returns, which keeps the image pointers held
        // there valid.
        const Error error = writeFrame(path, design.make());
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace Orvella::FrameMaker
