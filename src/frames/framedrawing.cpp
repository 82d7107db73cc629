/*
 * Draws a decorative frame around a picture from nine bitmap files in one folder. ApplyFrame first
 * asks CheckFrameElements whether the files exist, an answer kept in the RunMemory, then hands
 * over to DrawFrame, which loads them, enlarges the buffer and paints picture, sides and corners
 * in that order. File lookup goes through frameElementPath, so both stages accept the same
 * spellings of a name.
 */
#include "frames/framedrawing.h"

#include "imaging/imageloader.h"

#include <QDir>

#include <array>

namespace Orvella {

const QStringList &frameElementNames()
{
    static const QStringList names = {
        QStringLiteral("S_L.bmp"),
        QStringLiteral("S_R.bmp"),
        QStringLiteral("S_T.bmp"),
        QStringLiteral("S_B.bmp"),
        QStringLiteral("C_TL.bmp"),
        QStringLiteral("C_TR.bmp"),
        QStringLiteral("C_BL.bmp"),
        QStringLiteral("C_BR.bmp"),
        QStringLiteral("TP.bmp"),
    };
    return names;
}

QString frameElementPath(const QString &folder, const QString &elementName)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(elementName);
    // The exact spelling wins when the folder holds several that differ in case, and it spares
    // listing the folder.
    if (QFileInfo(exact).isFile())
        return exact;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(elementName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return {};
}

namespace {

// Indexes into the loaded pieces, in the same order as frameElementNames(): entry 2, "S_T.bmp", is
// Top. Reordering one without the other would draw pieces in the wrong places. Count stays last,
// as it sizes the array and ends the loading loop.
enum Element { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Key, Count };

void drawCorner(PictureBuffer &target, const Picture &corner, int ox, int oy, RgbColor key)
{
    const PictureBuffer piece = [&] {
        PictureBuffer b(0, true);
        SetPicture(b, corner);
        return b;
    }();
    for (int x = 0; x < piece.width(); ++x) {
        for (int y = 0; y < piece.height(); ++y) {
            const RgbColor c = ReadPixel(piece, x, y);
            if (c != key)
                WritePixel(target, ox + x, oy + y, c);
        }
    }
}

} // namespace

Result<void, FrameError> CheckFrameElements(const QString &folder, RunMemory &run)
{
    const QString key = QStringLiteral("frame missing:") + folder;
    std::optional<QString> missing = run.recall(key);
    if (!missing) {
        // An empty string means complete, while an absent value means not yet checked. A file
        // added or deleted later in the run does not change the remembered answer.
        missing = QString();
        for (const QString &name : frameElementNames()) {
            if (frameElementPath(folder, name).isEmpty())
                missing = name;
        }
        run.remember(key, *missing);
    }
    if (!missing->isEmpty())
        return FrameError { FrameError::ElementMissing, *missing, folder, {} };
    return {};
}

Result<void, FrameError> DrawFrame(PictureBuffer &target, const QString &folder)
{
    // Element order: S_L, S_R, S_T, S_B, C_TL, C_TR, C_BL, C_BR, TP.
    std::array<Picture, Count> element;
    for (int i = 0; i < Count; ++i) {
        const QString name = frameElementNames().at(i);
        const Result<Picture> loaded = LoadPictureFile(frameElementPath(folder, name));
        // Rejecting empty pictures also keeps the tiling loops below finite, since they step by a
        // piece's width or height.
        if (!loaded || loaded->isEmpty()) {
            return FrameError { FrameError::ElementUnreadable, name, folder,
                loaded ? std::nullopt : std::optional(loaded.error()) };
        }
        element[i] = loaded.value();
    }

    // Read through the same kind of buffer as the corner pixels in drawCorner, so that its exact
    // comparison sets like against like.
    const RgbColor key = [&] {
        PictureBuffer sample(0, true);
        SetPicture(sample, element[Key]);
        return ReadPixel(sample, 0, 0);
    }();
    const int wL = element[Left].width();
    const int wR = element[Right].width();
    const int hT = element[Top].height();
    const int hB = element[Bottom].height();

    // Makes the picture as drawn so far the buffer's background, which is drawn again after the
    // resize, shifted by the left and top margins.
    SetPicture(target, TakeImage(target));
    const int w2 = wL + target.width() + wR;
    const int h2 = hT + target.height() + hB;
    if (!ResizeBuffer(target, w2, h2))
        return FrameError { FrameError::TooLarge, {}, folder, {} };
    DrawPicture(target, target.background(), wL, hT);

    // Each side piece repeats from the margin on; the last one runs on into
    // the corner square, which the corner piece then covers.
    for (int x = wL; x <= w2 - wR; x += element[Top].width())
        DrawPicture(target, element[Top], x, 0);
    for (int x = wL; x <= w2 - wR; x += element[Bottom].width())
        DrawPicture(target, element[Bottom], x, h2 - hB);
    for (int y = hT; y <= h2 - hB; y += element[Left].height())
        DrawPicture(target, element[Left], 0, y);
    for (int y = hT; y <= h2 - hB; y += element[Right].height())
        DrawPicture(target, element[Right], w2 - wR, y);

    // Corners come last to cover those overruns, each aligned to its own outer corner by its own
    // size, which may differ from the margins.
    drawCorner(target, element[TopLeft], 0, 0, key);
    drawCorner(target, element[TopRight], w2 - element[TopRight].width(), 0, key);
    drawCorner(target, element[BottomLeft], 0, h2 - element[BottomLeft].height(), key);
    drawCorner(target, element[BottomRight], w2 - element[BottomRight].width(),
        h2 - element[BottomRight].height(), key);
    return {};
}

Result<void, FrameError> ApplyFrame(
    PictureBuffer &Picture1, const QString &framePath, RunMemory &run)
{
    const Result<void, FrameError> complete = CheckFrameElements(framePath, run);
    if (!complete)
        return complete;
    return DrawFrame(Picture1, framePath);
}

} // namespace Orvella
