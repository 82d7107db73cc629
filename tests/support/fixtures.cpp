/*
 * Makes what the tests run on: pictures drawn in memory, their encoded bytes, files and folders on
 * disk, and a small mounted file system. The picture makers return QImages, the encoders turn
 * these into byte arrays, and the EXIF functions splice a segment into bytes that already are a
 * JPEG, so encoding comes first. Encoders and file writers report trouble through require, which
 * throws, so a test stops at its broken fixture and not at a later comparison. The remaining
 * helpers judge results: colour distances, a slow reference reduction, and a time limit for work
 * that may block.
 */
#include "support/fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace Orvella::Testing {

// Red grows from left to right, green from top to bottom and blue along the diagonal, so a swapped
// channel or a mirrored axis changes the picture visibly.
QImage gradientImage(int width, int height)
{
    QImage image(width, height, PixelFormat);
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The divisor is the last column, so both ends of the range are reached: a width of 5
            // gives 0, 63, 127, 191, 255. The lower bound of 1 keeps a picture one pixel wide from
            // dividing by zero.
            row[4 * x + 0] = uchar(255 * x / std::max(1, width - 1));
            row[4 * x + 1] = uchar(255 * y / std::max(1, height - 1));
            row[4 * x + 2] = uchar((x + y) * 255 / std::max(1, width + height - 2));
            row[4 * x + 3] = 255;
        }
    }
    return image;
}

QImage quadrantImage(
    int width, int height, QColor topLeft, QColor topRight, QColor bottomLeft, QColor bottomRight)
{
    QImage image(width, height, PixelFormat);
    QPainter painter(&image);
    // For an odd size the right and bottom quadrants take the spare pixel: a width of 5 splits
    // into 2 and 3, leaving no column unpainted.
    const int halfW = width / 2;
    const int halfH = height / 2;
    painter.fillRect(0, 0, halfW, halfH, topLeft);
    painter.fillRect(halfW, 0, width - halfW, halfH, topRight);
    painter.fillRect(0, halfH, halfW, height - halfH, bottomLeft);
    painter.fillRect(halfW, halfH, width - halfW, height - halfH, bottomRight);
    return image;
}

namespace {

// A fixture that cannot be made fails the test that asked for it, in GoogleTest
// and Qt Test programs alike: both report an exception from a test as a
// failure.
void require(bool holds, const QString &what)
{
    if (!holds)
        throw std::runtime_error(("test fixture: " + what).toStdString());
}

QByteArray compressJpeg(const uchar *pixels, int width, int pitch, int height, int pixelFormat,
    int subsampling, int quality, int flags)
{
    tjhandle handle = tjInitCompress();
    // A null buffer lets the library allocate the output, which therefore has to go back through
    // tjFree, and only after its bytes have been copied into the result.
    unsigned char *jpeg = nullptr;
    unsigned long size = 0;
    const int status = tjCompress2(handle, pixels, width, pitch, height, pixelFormat, &jpeg, &size,
        subsampling, quality, flags);
    require(status == 0, QString::fromLocal8Bit(tjGetErrorStr2(handle)));
    QByteArray result(reinterpret_cast<const char *>(jpeg), qsizetype(size));
    tjFree(jpeg);
    tjDestroy(handle);
    return result;
}

} // namespace

QByteArray encodeJpeg(const QImage &image, int quality, JpegKind kind)
{
    // The bytes are passed on as TJPF_RGBX, so the image must first have the matching layout; the
    // pitch comes from bytesPerLine because rows may be padded.
    const QImage rgbx = image.convertToFormat(PixelFormat);
    // Without chroma subsampling, colours at sharp edges are not averaged with their neighbours
    // before the codec's own loss.
    const int subsampling = kind == JpegKind::Greyscale ? TJSAMP_GRAY : TJSAMP_444;
    const int flags = kind == JpegKind::Progressive ? TJFLAG_PROGRESSIVE : 0;
    return compressJpeg(rgbx.constBits(), rgbx.width(), int(rgbx.bytesPerLine()), rgbx.height(),
        TJPF_RGBX, subsampling, quality, flags);
}

QByteArray encodeCmykJpeg(int width, int height, QColor colour)
{
    // Inverted CMYK: stored C, M, Y equal the red, green, blue that should
    // come out, and a stored K of 255 means no black ink.
    QByteArray pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.append(char(colour.red()));
        pixels.append(char(colour.green()));
        pixels.append(char(colour.blue()));
        pixels.append(char(255));
    }
    // The rows were appended without padding, so the pitch is exactly four bytes a pixel.
    return compressJpeg(reinterpret_cast<const uchar *>(pixels.constData()), width, width * 4,
        height, TJPF_CMYK, TJSAMP_444, 95, 0);
}

namespace {

// The JPEG with an APP1 segment holding the EXIF block `tiff`, first.
QByteArray withExifSegment(const QByteArray &jpeg, const QByteArray &tiff)
{
    // The explicit length keeps the two zero bytes that a plain C string would lose.
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // The length field counts itself but not the marker: the 38-byte block of withExifOrientation
    // gives a body of 44 and a length of 46, stored as 00 2E. It has 16 bits, so the body may hold
    // at most 65533 bytes.
    const int length = int(body.size()) + 2;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char(length >> 8));
    segment.append(char(length & 0xff));
    segment += body;
    // The first two bytes are the start-of-image marker, which has to stay in front of every
    // segment.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

QByteArray withExifOrientation(const QByteArray &jpeg, int orientation, bool bigEndian)
{
    // Writes in the byte order the block declares: 0x0112 becomes 01 12 in big-endian and 12 01 in
    // little-endian.
    auto u16 = [bigEndian](quint16 v) {
        QByteArray b(2, '\0');
        b[bigEndian ? 0 : 1] = char(v >> 8);
        b[bigEndian ? 1 : 0] = char(v & 0xff);
        return b;
    };
    auto u32 = [&](quint32 v) {
        return bigEndian ? u16(quint16(v >> 16)) + u16(quint16(v))
                         : u16(quint16(v)) + u16(quint16(v >> 16));
    };
    QByteArray tiff = bigEndian ? QByteArray("MM", 2) : QByteArray("II", 2);
    // The number 42 marks a TIFF header, and 8 is the offset of the directory that follows it
    // directly.
    tiff += u16(42) + u32(8);
    tiff += u16(2); // two entries
    // Four characters include the closing zero, so the text fits in the entry itself and needs no
    // offset. This entry stands first because TIFF wants tags in ascending order.
    tiff += u16(0x010f) + u16(2) + u32(4) + QByteArray("Cam", 4); // camera maker
    // A 16-bit value sits in the first half of the four-byte value field in both byte orders.
    // Written as one u32 it would land in the second half for big-endian files.
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(quint16(orientation)) + u16(0);
    tiff += u32(0);
    return withExifSegment(jpeg, tiff);
}

QByteArray withCameraExif(const QByteArray &jpeg, const QByteArray &dateTimeOriginal)
{
    // Big-endian TIFF: IFD0 at 8 with the Exif and GPS IFD pointers; the
    // Exif IFD with DateTimeOriginal; a GPS IFD with a latitude.
    auto u16 = [](quint16 v) {
        QByteArray bytes(2, '\0');
        bytes[0] = char(v >> 8);
        bytes[1] = char(v & 0xff);
        return bytes;
    };
    auto u32 = [&](quint32 v) { return u16(quint16(v >> 16)) + u16(quint16(v)); };
    // The offsets are worked out before anything is written, so the appends below must keep this
    // order and these sizes. The header, an entry count, two entries of 12 bytes and the
    // next-directory field end at 38; the latitude comes out at 106.
    const quint32 exifIfd = 8 + 2 + 2 * 12 + 4; // 38
    const quint32 dateAt = exifIfd + 2 + 12 + 4; // 56
    const quint32 gpsIfd = dateAt + 20; // 76
    const quint32 latitudeAt = gpsIfd + 2 + 2 * 12 + 4;
    QByteArray tiff = QByteArray("MM", 2) + u16(42) + u32(8);
    tiff += u16(2);
    tiff += u16(0x8769) + u16(4) + u32(1) + u32(exifIfd);
    tiff += u16(0x8825) + u16(4) + u32(1) + u32(gpsIfd);
    tiff += u32(0);
    tiff += u16(1) + u16(0x9003) + u16(2) + u32(20) + u32(dateAt) + u32(0);
    // The field always takes 20 bytes, with a longer text cut and a shorter one filled with zeros,
    // as the GPS directory's offset counts on it.
    QByteArray date = dateTimeOriginal.left(19);
    date.resize(20, '\0');
    tiff += date;
    tiff += u16(2);
    tiff += u16(0x0001) + u16(2) + u32(2) + QByteArray("N\0\0\0", 4);
    tiff += u16(0x0002) + u16(5) + u32(3) + u32(latitudeAt);
    tiff += u32(0);
    // Three fractions over 1: 52 degrees, 31 minutes, 7 seconds.
    for (const quint32 part : { 52u, 31u, 7u })
        tiff += u32(part) + u32(1);
    return withExifSegment(jpeg, tiff);
}

QByteArray encodeWithQt(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    require(writer.write(image), writer.errorString());
    return data;
}

namespace {

// LZW data for a GIF that never compresses: a clear code before every two
// literal codes keeps the code width at three bits.
QByteArray uncompressedLzw(const QByteArray &indices)
{
    // With a minimum code size of 2, literals are 0 to 3, and the clear and end codes take the
    // next two numbers. makeGif writes that same code size before the data.
    constexpr int clear = 4;
    constexpr int end = 5;
    QByteArray out;
    quint32 bits = 0;
    int bitCount = 0;
    auto put = [&](int code) {
        // Codes are packed from the lowest bit up. The indices 0, 1 become the codes 4, 0, 1, 5,
        // which come out as the bytes 44 0A.
        bits |= quint32(code) << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            out.append(char(bits & 0xff));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (qsizetype i = 0; i < indices.size(); ++i) {
        // After a clear, the first literal adds no table entry and the second adds just one, so
        // the decoder stays far from the table size at which it would read four bits.
        if (i % 2 == 0)
            put(clear);
        put(indices[i]);
    }
    put(end);
    if (bitCount > 0)
        out.append(char(bits & 0xff));
    QByteArray blocks;
    // GIF data travels in blocks of at most 255 bytes, each led by its length; a length of zero
    // ends the list.
    for (qsizetype at = 0; at < out.size(); at += 255) {
        const QByteArray chunk = out.mid(at, 255);
        blocks.append(char(chunk.size()));
        blocks += chunk;
    }
    return blocks + QByteArray(1, '\0');
}

QByteArray le16(int v)
{
    return QByteArray(1, char(v & 0xff)) + QByteArray(1, char(v >> 8));
}

} // namespace

QByteArray makeGif(int width, int height, QColor first, QColor second, bool withTransparency)
{
    QByteArray gif("GIF89a");
    gif += le16(width) + le16(height);
    gif += QByteArray("\x91\x00\x00", 3); // global table of 4 colours
    // The order fixes the indices used below: 0 and 1 are the two frame colours, and 2, white, is
    // the one that can be declared transparent.
    for (QColor c : { first, second, QColor(Qt::white), QColor(Qt::black) }) {
        gif.append(char(c.red()));
        gif.append(char(c.green()));
        gif.append(char(c.blue()));
    }
    for (int frame = 0; frame < 2; ++frame) {
        const bool transparent = withTransparency && frame == 0;
        gif += QByteArray("\x21\xf9\x04", 3);
        // Index 2 is named as transparent in both frames, but it counts only where this flag is
        // set.
        gif.append(char(transparent ? 0x01 : 0x00));
        gif += le16(10);
        gif.append(char(2)); // transparent index
        gif.append(char(0));
        gif += QByteArray("\x2c", 1) + le16(0) + le16(0) + le16(width) + le16(height);
        gif.append(char(0));
        QByteArray indices;
        // With transparency and a width of 5, columns 0 and 1 of the first frame take the first
        // colour and columns 2 to 4 are see-through. The second frame is solid.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                indices.append(char(frame == 1 ? 1 : (transparent && x >= width / 2 ? 2 : 0)));
        gif.append(char(2)); // minimum code size
        gif += uncompressedLzw(indices);
    }
    gif.append(char(0x3b));
    return gif;
}

void writeFile(const QString &path, const QByteArray &data)
{
    // WriteOnly empties an existing file, so no tail of longer old contents survives. The folder
    // must exist already.
    QFile file(path);
    require(file.open(QIODevice::WriteOnly), QStringLiteral("cannot write ") + path);
    require(file.write(data) == data.size(), QStringLiteral("cannot write all of ") + path);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file; a test that must
    // tell them apart has to check for existence itself.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

Settings jobSettings(const QString &folder)
{
    Settings settings;
    settings.CurDir = folder + QLatin1Char('/');
    settings.OutDir = QStringLiteral("\\index\\");
    settings.MakeThumb = 1;
    settings.ThumbSize = 120;
    settings.JpegQuality = 90;
    return settings;
}

void makeFrameFolder(const QString &folder, const FrameSpec &frame)
{
    QDir().mkpath(folder);
    auto flat = [](int w, int h, QColor colour) {
        QImage image(w, h, PixelFormat);
        image.fill(colour);
        return image;
    };
    const int t = frame.thickness;
    const QImage horizontal = flat(frame.length, t, frame.side);
    const QImage vertical = flat(t, frame.length, frame.side);
    const QImage corner = flat(t, t, frame.corner);
    const struct
    {
        const char *name;
        QImage image;
    } elements[] = {
        { "S_L.bmp", vertical },
        { "S_R.bmp", vertical },
        { "S_T.bmp", horizontal },
        { "S_B.bmp", horizontal },
        { "C_TL.bmp", corner },
        { "C_TR.bmp", corner },
        { "C_BL.bmp", corner },
        { "C_BR.bmp", corner },
        { "TP.bmp", flat(2, 2, QColor(255, 0, 255)) },
    };
    for (const auto &e : elements)
        writeFile(folder + QLatin1Char('/') + QLatin1String(e.name), encodeWithQt(e.image, "bmp"));
}

bool returnsPromptly(const std::function<void()> &work, const QString &pipe)
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    // The worker refers to this function's locals and to work by reference, so it must be joined
    // before returning. An exception must not leave work, as nothing on this thread would catch
    // it.
    std::thread worker([&] {
        work();
        done.set_value();
    });
    // The verdict is settled here; releasing a stuck reader later does not turn it into true.
    const bool prompt = finished.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    while (finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        // Non-blocking opening fails at once while no reader has the pipe open, where a plain open
        // would hang too. The loop repeats because the work may open the pipe more than once. On a
        // regular file this neither creates nor truncates anything.
        const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    worker.join();
    return prompt;
}

PictureBuffer bufferWith(const QImage &image, RgbColor backColour)
{
    PictureBuffer buffer(backColour, true);
    SetPicture(buffer, Picture(image));
    return buffer;
}

int channelDistance(QColor expected, RgbColor actual)
{
    return std::max({ std::abs(expected.red() - redOf(actual)),
        std::abs(expected.green() - greenOf(actual)), std::abs(expected.blue() - blueOf(actual)) });
}

int largestDifference(const QImage &expected, const QImage &actual)
{
    // The sizes are compared first because the loop reads both images at the same coordinates.
    if (expected.size() != actual.size())
        return 256; // more than any two colours differ
    int largest = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QColor a = expected.pixelColor(x, y), b = actual.pixelColor(x, y);
            largest = std::max({ largest, std::abs(a.red() - b.red()),
                std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) });
        }
    return largest;
}

QImage exactAreaAverage(const QImage &image, QSize to)
{
    // The length shared by two intervals, or zero when they lie apart.
    auto overlap = [](double a0, double a1, double b0, double b1) {
        return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
    };
    const double sx = double(image.width()) / to.width(), sy = double(image.height()) / to.height();
    QImage out(to, QImage::Format_RGB32);
    for (int ty = 0; ty < to.height(); ++ty)
        for (int tx = 0; tx < to.width(); ++tx) {
            double sum[3] = {}, weights = 0;
            // Reducing a width of 5 to 2 makes each target 2.5 source pixels wide: the first takes
            // columns 0 to 2 with weights 1, 1, 0.5, the second columns 2 to 4 with 0.5, 1, 1. A
            // column read past a whole-numbered edge weighs nothing.
            for (int y = int(ty * sy); y < std::min(image.height(), int((ty + 1) * sy) + 1); ++y)
                for (int x = int(tx * sx); x < std::min(image.width(), int((tx + 1) * sx) + 1);
                     ++x) {
                    const double w = overlap(x, x + 1, tx * sx, (tx + 1) * sx)
                        * overlap(y, y + 1, ty * sy, (ty + 1) * sy);
                    const QColor c = image.pixelColor(x, y);
                    sum[0] += w * c.red();
                    sum[1] += w * c.green();
                    sum[2] += w * c.blue();
                    weights += w;
                }
            out.setPixelColor(tx, ty,
                QColor(
                    qRound(sum[0] / weights), qRound(sum[1] / weights), qRound(sum[2] / weights)));
        }
    return out;
}

SmallDisk::SmallDisk(const QString &folder, const char *size)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = QByteArray("size=") + size;
    // Without root the mount is not even tried, and mounted() stays false so a test can skip.
    m_mounted = ::geteuid() == 0
        && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData())
            == 0;
}

SmallDisk::~SmallDisk()
{
    // Detaching takes the mount out of the tree even while a file on it is still open. The folder
    // itself stays.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

} // namespace Orvella::Testing
