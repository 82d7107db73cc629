// WebP through libwebp: lossy, lossless, with transparency and an
// animation's first frame on its canvas, against libwebp's own full-size
// decode; reduced for a thumbnail as area averaging reduces that decode.
#include "imaging/imageloader.h"

#include "jobs/failuremessages.h"

#include <webp/decode.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// Smooth colours and a soft transparency, as photographs and icons have:
// lossy coding and reduction keep such pictures close to the original.
QImage sampleImage(int width, int height, bool transparent)
{
    // This format keeps red, green, blue and alpha in that byte order on any machine, with colours
    // not premultiplied, which is how libwebp's RGBA functions take them.
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Runs from 0 in the first column to 255 in the last, so each row covers clear to
            // opaque. A transparent image has to be at least 2 pixels wide, as width - 1 is the
            // divisor.
            const int alpha = transparent ? 255 * x / (width - 1) : 255;
            image.setPixelColor(x, y,
                QColor(40 + 180 * x / width, 200 - 150 * y / height,
                    int(128 + 100 * std::sin(double(x + y) / 17)), alpha));
        }
    return image;
}

// Lets `encode` store a buffer that libwebp allocates and return its size, copies the bytes and
// gives the buffer back with WebPFree. A failed encode returns size 0, so the result is empty.
QByteArray encoded(const std::function<size_t(uint8_t **)> &encode)
{
    uint8_t *output = nullptr;
    const size_t size = encode(&output);
    QByteArray bytes(reinterpret_cast<const char *>(output), qsizetype(size));
    WebPFree(output);
    return bytes;
}

QByteArray lossy(const QImage &image)
{
    return encoded([&](uint8_t **out) {
        // Rows of a QImage are padded to 4 bytes, so the stride passed on is bytesPerLine() and
        // not three times the width.
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        return WebPEncodeRGB(
            rgb.constBits(), rgb.width(), rgb.height(), int(rgb.bytesPerLine()), 90, out);
    });
}

QByteArray lossyWithAlpha(const QImage &image)
{
    return encoded([&](uint8_t **out) {
        return WebPEncodeRGBA(
            image.constBits(), image.width(), image.height(), int(image.bytesPerLine()), 90, out);
    });
}

// Colours under an alpha of 0 may still change here, so the tests take their references from the
// decoded file and not from the source image.
QByteArray lossless(const QImage &image)
{
    return encoded([&](uint8_t **out) {
        return WebPEncodeLosslessRGBA(
            image.constBits(), image.width(), image.height(), int(image.bytesPerLine()), out);
    });
}

// An animation of two frames, written by libwebp's own animation encoder
// (which gives the first frame the whole canvas).
QByteArray animation(const QImage &first, const QImage &second)
{
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    WebPAnimEncoder *encoder = WebPAnimEncoderNew(first.width(), first.height(), &options);
    WebPConfig config;
    WebPConfigInit(&config);
    // Lossless, so that the first frame's visible pixels equal those of the same image encoded
    // alone, which serves as the reference.
    config.lossless = 1;
    int timestamp = 0;
    for (const QImage &frame : { first, second }) {
        WebPPicture picture;
        WebPPictureInit(&picture);
        // Set before the import, which then fills the ARGB plane that lossless coding works on;
        // the import also needs the width and height.
        picture.use_argb = 1;
        picture.width = frame.width();
        picture.height = frame.height();
        WebPPictureImportRGBA(&picture, frame.constBits(), int(frame.bytesPerLine()));
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        timestamp += 100;
    }
    // A null frame ends the animation: its timestamp, 200, tells when the second frame, begun at
    // 100, is over.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    const QByteArray bytes(reinterpret_cast<const char *>(data.bytes), qsizetype(data.size));
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return bytes;
}

// Writes a RIFF chunk: four letters, the body's length, the body. The length leaves out the
// padding byte that keeps chunks at even offsets, so a body of 3 bytes says 3 and takes 12 in all.
QByteArray chunk(const char *type, const QByteArray &body)
{
    QByteArray bytes(type, 4);
    bytes += QByteArray(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), bytes.data() + 4);
    bytes += body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

QByteArray littleEndian24(int value)
{
    const char bytes[3] = { char(value & 0xff), char(value >> 8 & 0xff), char(value >> 16 & 0xff) };
    return QByteArray(bytes, 3);
}

// An animation whose first frame (a lossless one, `frame`) covers only the
// rectangle at `at` of a canvas whose background is `background` (ARGB),
// built chunk by chunk as other writers lay it out.
QByteArray framedAnimation(
    QSize canvas, quint32 background, const QImage &frame, QPoint at, bool blend)
{
    const QByteArray bitstream = lossless(frame);
    // The encoder's file: RIFF, WEBP, then the VP8L chunk.
    const QByteArray vp8l = bitstream.mid(12);
    QByteArray vp8x(1, char(0x12)); // animation and alpha
    // Three reserved bytes, then each side less one: a canvas of 96 × 64 is stored as 95 and 63.
    vp8x += QByteArray(3, '\0') + littleEndian24(canvas.width() - 1)
        + littleEndian24(canvas.height() - 1);
    QByteArray anim(6, '\0');
    // Little-endian ARGB puts blue first, as the chunk wants it: opaque blue, 0xff0000ff, becomes
    // ff 00 00 ff. The two bytes left at zero are the loop count.
    qToLittleEndian<quint32>(background, anim.data());
    auto anmf = [&](QPoint offset, const QByteArray &data) {
        // Offsets are stored halved, so `at` has to be even: (40, 16) becomes 20 and 8. The size
        // is stored less one, then come the duration and the flags, where 2 means that the frame
        // replaces the canvas instead of blending.
        QByteArray body = littleEndian24(offset.x() / 2) + littleEndian24(offset.y() / 2)
            + littleEndian24(frame.width() - 1) + littleEndian24(frame.height() - 1)
            + littleEndian24(100) + QByteArray(1, char(blend ? 0 : 2));
        return chunk("ANMF", body + data);
    };
    // The second frame sits at the origin, so a reader that took it for the first, or drew both,
    // would give another picture.
    QByteArray body = "WEBP" + chunk("VP8X", vp8x) + chunk("ANIM", anim) + anmf(at, vp8l)
        + anmf(QPoint(), vp8l);
    QByteArray riff("RIFF", 4);
    riff += QByteArray(4, '\0');
    // The RIFF length counts from "WEBP" on, without the 8 bytes before it.
    qToLittleEndian<quint32>(quint32(body.size()), riff.data() + 4);
    return riff + body;
}

QImage onWhite(const QImage &rgba)
{
    QImage opaque(rgba.size(), QImage::Format_RGB888);
    for (int y = 0; y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x) {
            const QColor c = rgba.pixelColor(x, y);
            const double a = c.alphaF();
            // For example, 40 at an alpha of 128 gives 20.1 + 127.0, rounded to 147; a fully clear
            // pixel becomes white whatever its colour.
            auto channel = [&](int v) { return int(std::lround(v * a + 255 * (1 - a))); };
            opaque.setPixelColor(
                x, y, QColor(channel(c.red()), channel(c.green()), channel(c.blue())));
        }
    return opaque;
}

// libwebp's plain decode of a whole file, at its full size.
QImage referenceDecode(const QByteArray &file)
{
    int width = 0, height = 0;
    uint8_t *rgba = WebPDecodeRGBA(
        reinterpret_cast<const uint8_t *>(file.constData()), size_t(file.size()), &width, &height);
    if (!rgba)
        return {};
    // The QImage only wraps libwebp's buffer, so it is deep-copied before WebPFree takes the
    // buffer away. At 4 bytes a pixel the rows need no padding, so both agree on the stride.
    const QImage image = QImage(rgba, width, height, QImage::Format_RGBA8888).copy();
    WebPFree(rgba);
    return image;
}

} // namespace

TEST(WebpFiles, EachKindMatchesLibwebpsOwnDecodeAtFullSizeAndReduced)
{
    const QImage opaque = sampleImage(96, 64, false);
    const QImage clear = sampleImage(96, 64, true);
    const struct
    {
        const char *what;
        QByteArray file;
    } cases[] = {
        { "lossy", lossy(opaque) },
        { "lossy with transparency", lossyWithAlpha(clear) },
        { "lossless", lossless(opaque) },
        { "lossless with transparency", lossless(clear) },
        { "animation: its first frame", animation(clear, opaque) },
    };

    for (const auto &c : cases) {
        ASSERT_FALSE(c.file.isEmpty()) << c.what;
        // The animation's reference is its first frame as encoded alone.
        const QImage reference = onWhite(referenceDecode(
            QByteArrayView(c.what).startsWith("animation") ? lossless(clear) : c.file));
        ASSERT_FALSE(reference.isNull()) << c.what;

        const Result<Picture> full = decodePictureBytes(c.file);
        ASSERT_TRUE(full) << c.what << ": " << qPrintable(failureText(full.error()));
        ASSERT_EQ(full->size(), QSize(96, 64)) << c.what;
        EXPECT_FALSE(full->isReduced()) << c.what;
        EXPECT_LE(largestDifference(reference, full->pixels()), 1) << c.what;

        // The callback chooses how many pixels to keep; the picture still reports its full size
        // and only pixels() shrinks.
        const Result<Picture> thumbnail
            = decodePictureBytes(c.file, [](QSize) { return QSize(24, 16); });
        ASSERT_TRUE(thumbnail) << c.what << ": " << qPrintable(failureText(thumbnail.error()));
        EXPECT_EQ(thumbnail->size(), QSize(96, 64)) << c.what;
        ASSERT_EQ(thumbnail->pixels().size(), QSize(24, 16)) << c.what;
        EXPECT_LE(largestDifference(
                      exactAreaAverage(reference, reference.size() / 4), thumbnail->pixels()),
            4)
            << c.what;
    }
}

TEST(WebpFiles, AnAnimationsFirstFrameIsPlacedOnItsCanvasBackground)
{
    const QImage frame = sampleImage(32, 24, true);
    // The frame covers columns 40 to 71 and rows 16 to 39, so canvas shows on all four sides. Its
    // edges fall on multiples of 4, so no 4 × 4 block of the thumbnail mixes frame and bare
    // canvas.
    const QPoint at(40, 16);
    const QSize canvas(96, 64);
    const struct
    {
        const char *what;
        QRgb background;
        bool blend;
    } cases[] = {
        { "blended over an opaque background", qRgba(0, 0, 255, 255), true },
        { "in place of an opaque background", qRgba(0, 0, 255, 255), false },
        { "over a transparent background, which shows white", qRgba(0, 0, 0, 0), true },
    };

    for (const auto &c : cases) {
        // Composed by hand in premultiplied terms, then onto white.
        const QColor back = QColor::fromRgba(c.background);
        auto onWhite = [](double premultiplied, double alpha) {
            return int(std::lround(premultiplied + 255 * (1 - alpha)));
        };
        QImage reference(canvas, QImage::Format_RGB888);
        reference.fill(QColor(onWhite(back.red() * back.alphaF(), back.alphaF()),
            onWhite(back.green() * back.alphaF(), back.alphaF()),
            onWhite(back.blue() * back.alphaF(), back.alphaF())));
        const QImage decodedFrame = referenceDecode(lossless(frame));
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QColor f = decodedFrame.pixelColor(x, y);
                const double a = f.alphaF();
                // The share of the background seen through the frame. At an alpha of 0.25 over
                // opaque blue it is 0.75 and the sum is opaque; without blending it is 0, so white
                // shows through instead of blue.
                const double under = c.blend ? back.alphaF() * (1 - a) : 0;
                auto channel
                    = [&](int fc, int bc) { return onWhite(fc * a + bc * under, a + under); };
                reference.setPixelColor(at.x() + x, at.y() + y,
                    QColor(channel(f.red(), back.red()), channel(f.green(), back.green()),
                        channel(f.blue(), back.blue())));
            }

        const QByteArray file = framedAnimation(canvas, c.background, frame, at, c.blend);
        const Result<Picture> full = decodePictureBytes(file);
        ASSERT_TRUE(full) << c.what << ": " << qPrintable(failureText(full.error()));
        ASSERT_EQ(full->size(), canvas) << c.what;
        EXPECT_LE(largestDifference(reference, full->pixels()), 1) << c.what;

        const Result<Picture> thumbnail
            = decodePictureBytes(file, [](QSize) { return QSize(24, 16); });
        ASSERT_TRUE(thumbnail) << c.what << ": " << qPrintable(failureText(thumbnail.error()));
        ASSERT_EQ(thumbnail->pixels().size(), QSize(24, 16)) << c.what;
        EXPECT_LE(largestDifference(
                      exactAreaAverage(reference, reference.size() / 4), thumbnail->pixels()),
            4)
            << c.what;
    }
}

TEST(WebpFiles, DamagedFilesAreRefusedInOurWords)
{
    const QByteArray file = lossy(sampleImage(96, 64, false));
    // Byte 40 lies past the RIFF and chunk headers and the 10-byte frame header, so the size can
    // still be read and the damage is met in the picture data.
    QByteArray scrambled = file;
    for (qsizetype i = 40; i < scrambled.size(); i += 3)
        scrambled[i] = char(~scrambled[i]);
    QByteArray cutInData = file.left(file.size() * 6 / 10);
    // The last two cases patch the lossy file by offset: bytes 16 to 19 hold the chunk's length,
    // set here to 0x10000000, and bytes 23 to 25 the start code of the VP8 frame. The length of 4
    // is spelled out because the literal begins with zero bytes.
    const struct
    {
        const char *what;
        QByteArray file;
        Error::Kind kind;
    } cases[] = {
        { "cut short", cutInData, Error::TruncatedWebP },
        { "its bitstream scrambled", scrambled, Error::DamagedWebP },
        { "its picture's chunk larger than the file it is in",
            file.left(16) + QByteArray("\x00\x00\x00\x10", 4) + file.mid(20), Error::DamagedWebP },
        { "its frame header broken", file.left(23) + QByteArray(3, '\0') + file.mid(26),
            Error::DamagedWebP },
    };

    for (const auto &c : cases) {
        const Result<Picture> refused = decodePictureBytes(c.file);
        ASSERT_FALSE(refused) << c.what;
        EXPECT_EQ(refused.error().kind, c.kind)
            << c.what << ": " << qPrintable(failureText(refused.error()));
    }
}
