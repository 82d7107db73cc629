#pragma once

#include "common/settings.h"
#include "imaging/picturebuffer.h"
#include "support/qtprinters.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <functional>

namespace Orvella::Testing {

// A smooth, photo-like test image: gradients in all three channels.
QImage gradientImage(int width, int height);

// An image of four flat quadrants (top-left, top-right, bottom-left,
// bottom-right), easy to recognise after turning or scaling.
QImage quadrantImage(
    int width, int height, QColor topLeft, QColor topRight, QColor bottomLeft, QColor bottomRight);

enum class JpegKind { Baseline, Progressive, Greyscale };

// JPEG bytes made with the same codec the program uses.
QByteArray encodeJpeg(const QImage &image, int quality = 95, JpegKind kind = JpegKind::Baseline);

// A four-channel JPEG of a flat colour, with the channels inverted as Adobe
// software stores them.
QByteArray encodeCmykJpeg(int width, int height, QColor colour);

// The JPEG with an EXIF block carrying the given orientation (1..8).
QByteArray withExifOrientation(const QByteArray &jpeg, int orientation, bool bigEndian = true);

// Encodes with Qt's writer ("bmp", "gif" is not writable: see makeGif).
// The JPEG with a camera's EXIF: when it was taken ("2024:07:01 10:20:30")
// and where (a GPS latitude).
QByteArray withCameraExif(const QByteArray &jpeg, const QByteArray &dateTimeOriginal);

QByteArray encodeWithQt(const QImage &image, const char *format);

// A minimal GIF: two frames of flat colours (first, then second); the first
// frame's right half is transparent when withTransparency.
QByteArray makeGif(int width, int height, QColor first, QColor second, bool withTransparency);

void writeFile(const QString &path, const QByteArray &data);

// Runs the work on a thread of its own and says whether it ended within a few
// seconds, so that a read stuck on the named pipe `pipe` fails a test instead
// of hanging it. A stuck reader is released afterwards (it sees a writer come
// and go, then the end of the pipe), so the work always ends.
bool returnsPromptly(const std::function<void()> &work, const QString &pipe);
QByteArray readFile(const QString &path);

// Settings for jobs on the images of `folder`: 120-pixel thumbnails at
// quality 90 into its subfolder index, every effect off.
Settings jobSettings(const QString &folder);

// A frame folder with all nine element bitmaps: side pieces of the given
// thickness and length in flat colours (top/bottom pieces `length` wide and
// `thickness` high, left/right pieces `thickness` wide and `length` high),
// corner pieces `thickness` square, and a key colour of magenta.
struct FrameSpec
{
    int thickness = 10;
    int length = 20;
    QColor side = QColor(120, 80, 40);
    QColor corner = QColor(200, 170, 60);
};
void makeFrameFolder(const QString &folder, const FrameSpec &frame = {});

// A picture buffer holding the image, with auto-size on.
PictureBuffer bufferWith(const QImage &image, RgbColor backColour = 0);

// Largest per-channel difference between a colour and an RgbColor.
int channelDistance(QColor expected, RgbColor actual);

// Largest per-channel difference between two pictures; 256 when their
// sizes differ.
int largestDifference(const QImage &expected, const QImage &actual);

// The exact area average of `image` at size `to`, worked in floating point:
// the reference the readers' reductions are held to.
QImage exactAreaAverage(const QImage &image, QSize to);

// A small file system of its own at `folder` (a tmpfs of `size`, such as
// "256k"), for a full disk; unmounted when it goes. Mounting needs root:
// mounted() says whether it could be made.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, const char *size);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace Orvella::Testing
