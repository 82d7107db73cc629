/*
 * Renders pictures, hands them to the encoder for their format and writes them into a folder,
 * either as a fixed set of named samples or as a numbered run of large ones. Each step returns an
 * Error, and the first one that is not empty ends the run, leaving the files written before it in
 * place. The folder has to exist already. The two palette images are also read back and compared
 * pixel by pixel, since an indexed picture in BMP or GIF should lose nothing.
 */
#include "samplefiles.h"

#include "daylight.h"
#include "gif.h"
#include "jpeg.h"
#include "modernformats.h"
#include "palette.h"
#include "photo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cstdio>

namespace Orvella::SampleMaker {

namespace {

// QSaveFile collects the bytes in a temporary file and puts it under the real name only at commit,
// so a failed write leaves an earlier file of that name untouched. A short write counts as failure
// too.
Error writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

// Qt must read the file back as exactly the expected picture.
Error verifyReadsBack(const QString &path, const QImage &expected)
{
    QImageReader reader(path);
    // Matching sizes come first because the pixel loop below takes its bounds from the expected
    // image and indexes both with them.
    if (reader.size() != expected.size())
        return QStringLiteral("%1 reads back as %2 x %3")
            .arg(path)
            .arg(reader.size().width())
            .arg(reader.size().height());
    // Both sides go to RGB32 so that they compare as plain QRgb values, whatever palette order or
    // format the reader picked. Converting a null image gives a null image, so a failed read is
    // still caught below.
    const QImage read = reader.read().convertToFormat(QImage::Format_RGB32);
    const QImage want = expected.convertToFormat(QImage::Format_RGB32);
    if (read.isNull())
        return QStringLiteral("%1 does not read back: %2").arg(path, reader.errorString());
    for (int y = 0; y < want.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(read.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(want.constScanLine(y));
        for (int x = 0; x < want.width(); ++x)
            if (a[x] != b[x])
                return QStringLiteral("%1 reads back different at %2, %3").arg(path).arg(x).arg(y);
    }
    return {};
}

Error writeJpeg(const QString &path, const QImage &rgbx, int quality, int orientation = 1)
{
    Error error;
    QByteArray jpeg = encodeJpeg(rgbx, quality, &error);
    if (!error.isEmpty())
        return error;
    // Orientation 1 means upright, which is also how a file without the tag is shown, so the EXIF
    // block is added only for other values.
    if (orientation != 1)
        jpeg = withExifOrientation(jpeg, quint16(orientation));
    return writeFile(path, jpeg);
}

} // namespace

Error writeSamples(const QString &folder)
{
    const QDir dir(folder);
    // Takes the size from the file on disk, so it belongs after the write has succeeded.
    const auto report = [&](const QString &name) {
        std::printf("%-20s %8lld bytes\n", qPrintable(name), QFileInfo(dir.filePath(name)).size());
    };
    Error error;

    error = writeJpeg(dir.filePath("landscape.jpg"),
        renderPhoto(Scene::Countryside, { 1600, 1200 }, 11, Noon, 5), 85);
    if (!error.isEmpty())
        return error;
    report("landscape.jpg");

    error = writeJpeg(dir.filePath("portrait.jpg"),
        renderPhoto(Scene::Lighthouse, { 900, 1200 }, 23, Golden, 5), 85);
    if (!error.isEmpty())
        return error;
    report("portrait.jpg");

    // Drawn upright, stored turned a quarter anticlockwise: orientation 6 turns it back.
    const QImage upright = renderPhoto(Scene::TallTree, { 900, 1200 }, 37, Morning, 5);
    error = writeJpeg(
        dir.filePath("camera-rotated.jpg"), upright.transformed(QTransform().rotate(-90)), 85, 6);
    if (!error.isEmpty())
        return error;
    report("camera-rotated.jpg");

    const QImage harbour = renderPhoto(Scene::Harbour, { 400, 300 }, 41, Golden, 3);
    // The palette is built from this very picture, so its 256 colours go to the tones it contains.
    // The comparison further down uses the indexed image, not the photo, because quantising has
    // already changed the pixels.
    const QImage harbourIndexed = quantise(harbour, medianCutPalette(harbour, 256), 10);
    const QString harbourPath = dir.filePath("harbour.bmp");
    QImageWriter bmp(harbourPath, "bmp");
    if (!bmp.write(harbourIndexed))
        return QStringLiteral("cannot write %1: %2").arg(harbourPath, bmp.errorString());
    error = verifyReadsBack(harbourPath, harbourIndexed);
    if (!error.isEmpty())
        return error;
    report("harbour.bmp");

    const QImage flowers = renderPhoto(Scene::Flowers, { 320, 240 }, 53, Noon, 2);
    const QImage flowersIndexed = quantise(flowers, medianCutPalette(flowers, 256), 10);
    const QString flowersPath = dir.filePath("flowers.gif");
    error = writeFile(flowersPath, encodeGif(flowersIndexed));
    if (error.isEmpty())
        error = verifyReadsBack(flowersPath, flowersIndexed);
    if (!error.isEmpty())
        return error;
    report("flowers.gif");

    error = writeJpeg(
        dir.filePath("BEACH.JPG"), renderPhoto(Scene::Beach, { 1200, 800 }, 67, Noon, 5), 85);
    if (!error.isEmpty())
        return error;
    report("BEACH.JPG");

    // The further formats (read with the more-formats switch on).
    error = writeHeic(dir.filePath("phone.heic"),
        renderPhoto(Scene::Harbour, { 1600, 1200 }, 71, Morning, 5), 60, 320);
    if (!error.isEmpty())
        return error;
    report("phone.heic");

    error = writeAdobeRgbPng(
        dir.filePath("adobe-rgb.png"), renderPhoto(Scene::Flowers, { 480, 360 }, 79, Noon, 3));
    if (!error.isEmpty())
        return error;
    report("adobe-rgb.png");

    error = writeSixteenBitPng(dir.filePath("scan-16bit.png"),
        renderPhoto(Scene::Countryside, { 400, 300 }, 83, Golden, 3), 83);
    if (!error.isEmpty())
        return error;
    report("scan-16bit.png");
    return {};
}

Error writeLarge(int count, const QString &folder, const QString &format)
{
    const QDir dir(folder);
    const std::array<Scene, 5> scenes { Scene::Countryside, Scene::Beach, Scene::Lighthouse,
        Scene::Harbour, Scene::TallTree };
    const std::array<const Daylight *, 3> days { &Noon, &Golden, &Morning };
    // Names are zero-padded to one width so that they sort in number order: a count of 20 gives
    // large-001, a count of 1500 gives large-0001.
    const int digits = std::max(3, int(QString::number(count).size()));
    for (int i = 1; i <= count; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The scene changes with every picture and the light after every five, so all 15 pairings
        // appear before one repeats. Picture 8 has index 7: 7 % 5 = 2 is the lighthouse, and 7 / 5
        // = 1 is golden light.
        const Scene scene = scenes[size_t((i - 1) % int(scenes.size()))];
        const Daylight &day = *days[size_t((i - 1) / int(scenes.size()) % int(days.size()))];
        const QString name
            = QStringLiteral("large-%1.%2").arg(i, digits, 10, QLatin1Char('0')).arg(format);
        // The seed follows the picture's number, so picture 16 shares scene and light with picture
        // 1 but grows from 1016 instead of 1001. A longer run keeps the seeds of a shorter one.
        const QImage photo = renderPhoto(scene, { 4000, 3000 }, quint32(1000 + i), day, 6);
        Error error;
        // Whatever is neither heic nor png is encoded as JPEG, while the extension is still the
        // format text as given; the caller has to limit it to known names.
        if (format == QLatin1String("heic"))
            error = writeHeic(dir.filePath(name), photo, 60, 320);
        else if (format == QLatin1String("png"))
            error = QImageWriter(dir.filePath(name), "png").write(photo)
                ? Error()
                : QStringLiteral("cannot write %1").arg(name);
        else
            error = writeJpeg(dir.filePath(name), photo, 90);
        if (!error.isEmpty())
            return error;
        std::printf("%s %lld bytes, %lld ms\n", qPrintable(name),
            QFileInfo(dir.filePath(name)).size(), timer.elapsed());
        // Shows progress after each picture even when the output goes to a pipe, where it would
        // otherwise sit in the buffer.
        std::fflush(stdout);
    }
    return {};
}

} // namespace Orvella::SampleMaker
