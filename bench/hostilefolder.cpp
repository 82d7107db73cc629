// Writes a folder of hostile and unusual image files, each named for what it
// tries, for bench/hostile_bench.sh: a whole folder run over them must name
// every file, stay within the memory rule and end in seconds.
//
//   orvella_hostilefolder FOLDER
//
// Files are recognised by their content, so several carry a name of another
// format (a PNG named .gif, a HEIC named .jpg): they reach their decoder with
// the default settings. What needs the file system (links, a named pipe) is
// the script's to make.
#include "common/filewriting.h"
#include "jobs/failuremessages.h"

#include "support/fixtures.h"
#include "support/formatfixtures.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTransform>

#include <cstdio>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

QImage withAlpha(const QImage &image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width() / 2; ++x)
            out.setPixel(x, y, qRgba(0, 0, 0, 0)); // hidden colours: black
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    const auto write = [&](const char *name, const QByteArray &bytes) {
        const Result<void> written
            = writeWholeFile(folder.filePath(QString::fromUtf8(name)), bytes);
        if (!written) {
            std::fprintf(stderr, "%s\n", qPrintable(failureText(written.error())));
            std::exit(1);
        }
    };

    const QImage photo = gradientImage(640, 480);
    write("good.jpg", encodeJpeg(photo));
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    write("spacer.gif", encodeWithQt(pixel, "png"));
    for (const auto &[what, profile] : unusableIccProfiles()) {
        const QByteArray name = QByteArray("profile ") + what;
        write((name + ".jpg").constData(), jpegWithIccProfile(encodeJpeg(photo), profile, 60000));
        write((name + " png.jpg").constData(),
            pngWithIccProfile(encodeWithQt(photo, "png"), profile));
        write((name + " tiff.jpg").constData(), makeTiff({ { photo, false, 1, profile } }));
        write((name + " webp.jpg").constData(),
            webpWithChunks(encodeWithQt(photo, "webp"), profile, {}));
        write((name + " heic.jpg").constData(), encodeHeif(photo, HeifKind::Heic, 1, profile));
    }
    // A HEIC declaring a 260-megapixel picture in the thumbnail item as well.
    write("holiday.jpg",
        heifDeclaringSize(encodeHeif(photo, HeifKind::Heic, 1, {}, 160), 16120, 16120));
    write("phone turned primary.heic",
        heicWithThumbnail(
            photo.transformed(QTransform().rotate(-90)), 6, photo.scaled(160, 120), 1));
    write("phone alpha primary.heic",
        heicWithThumbnail(withAlpha(photo), 1, photo.scaled(160, 120), 1));
    write("grid of 16900 tiles.heic", heicGrid(130, 130, 64));
    write("grid of 19600 tiles.heic", heicGrid(140, 140, 64));
    write("interlaced zeros 15000.png", flatPng(15000, 15000, 6, 8, true, QByteArray(4, 0)));
    write("interlaced zeros 16384.jpg", flatPng(16384, 16384, 6, 8, true, QByteArray(4, 0)));
    write("photo 1600x1200.png", encodeWithQt(gradientImage(1600, 1200), "png"));
    write("print cmyk.jpg",
        jpegWithIccProfile(encodeCmykJpeg(640, 480, QColor(200, 100, 50)), cmykProfile(), 60000));
    write("print cmyk.tif", makeTiff({ { photo, true, 1, cmykProfile() } }));
    write("same.bmp", encodeWithQt(photo, "bmp"));
    const QByteArray whole = encodeJpeg(photo);
    write("same.jpg", whole.left(whole.size() / 2));
    return 0;
}
