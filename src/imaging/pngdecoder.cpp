#include "imaging/pngdecoder.h"

#include "imaging/decodedimage.h"
#include "imaging/exiforientation.h"
#include "imaging/filemetadata.h"
#include "imaging/imagelimits.h"
#include "imaging/picturebuffer.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvella {

namespace {

// One decompression of a file's bytes. libpng reports errors by a long jump:
// each step that calls it sets its own jump target, holds nothing that needs
// destroying, and says whether it got through.
class PngReading
{
public:
    explicit PngReading(const QByteArray &data)
        : m_data(data)
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (!m_info)
            return;
        png_set_read_fn(m_png, this, readBytes);
        // Text and profile chunks that would inflate to more than this are
        // refused by libpng; the image data is not affected.
        png_set_chunk_malloc_max(m_png, MaxIccProfileBytes);
    }
    ~PngReading() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    PngReading(const PngReading &) = delete;
    PngReading &operator=(const PngReading &) = delete;

    // Reads the header and sets the decoding up: RGB, or RGBA when the file
    // has transparency.
    bool readHeader()
    {
        if (!m_info || setjmp(png_jmpbuf(m_png)) != 0)
            return false;
        png_read_info(m_png, m_info);
        m_width = int(png_get_image_width(m_png, m_info));
        m_height = int(png_get_image_height(m_png, m_info));
        const int type = png_get_color_type(m_png, m_info);
        m_alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(m_png, m_info, PNG_INFO_tRNS);
        m_interlaced = png_get_interlace_type(m_png, m_info) != PNG_INTERLACE_NONE;
        png_set_expand(m_png); // palette to RGB, small greys to 8 bits, tRNS to alpha
        png_set_scale_16(m_png); // rounded, not cut
        png_set_gray_to_rgb(m_png);
        if (m_interlaced)
            png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        return png_get_rowbytes(m_png, m_info)
            == std::size_t(m_width) * std::size_t(bytesPerPixel());
    }

    int bytesPerPixel() const { return m_alpha ? 4 : 3; }

    QSize size() const { return { m_width, m_height }; }
    bool hasAlpha() const { return m_alpha; }
    bool interlaced() const { return m_interlaced; }

    bool readRow(uchar *row)
    {
        if (setjmp(png_jmpbuf(m_png)) != 0)
            return false;
        png_read_row(m_png, row, nullptr);
        return true;
    }
    bool readImage(uchar **rows)
    {
        if (setjmp(png_jmpbuf(m_png)) != 0)
            return false;
        png_read_image(m_png, rows);
        return true;
    }

    QString failure() const
    {
        return m_message.isEmpty() ? QStringLiteral("The PNG file cannot be read.") : m_message;
    }

private:
    static void onError(png_structp png, png_const_charp message)
    {
        auto *self = static_cast<PngReading *>(png_get_error_ptr(png));
        if (self->m_message.isEmpty())
            self->m_message = QString::fromLatin1(message);
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp, png_const_charp) { }
    static void readBytes(png_structp png, png_bytep out, png_size_t count)
    {
        auto *self = static_cast<PngReading *>(png_get_io_ptr(png));
        if (qsizetype(count) > self->m_data.size() - self->m_at) {
            self->m_message = QStringLiteral("The PNG file ends before its picture is complete.");
            png_error(png, "truncated");
        }
        std::memcpy(out, self->m_data.constData() + self->m_at, count);
        self->m_at += qsizetype(count);
    }

    const QByteArray &m_data;
    qsizetype m_at = 0;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    QString m_message;
    int m_width = 0;
    int m_height = 0;
    bool m_alpha = false;
    bool m_interlaced = false;
};

// The largest whole factor whose blocks still leave `needed` covered.
int coveringFactor(QSize stored, QSize needed)
{
    int factor = 1;
    auto covers = [&](int f) {
        return (stored.width() + f - 1) / f >= needed.width()
            && (stored.height() + f - 1) / f >= needed.height();
    };
    while (covers(factor + 1))
        ++factor;
    return factor;
}

// Averages blocks of factor × factor pixels of RGB or RGBA rows (on white
// where transparent) into the rows of an RGBX image.
class BlockAverage
{
public:
    BlockAverage(QImage &target, int width, int factor, bool alpha)
        : m_target(target)
        , m_width(width)
        , m_factor(factor)
        , m_alpha(alpha)
        , m_sums(std::size_t(target.width()) * 3)
    { }

    void add(const uchar *row, bool lastRow)
    {
        if (m_alpha)
            addPixels<4>(row);
        else
            addPixels<3>(row);
        if (++m_rows == m_factor || lastRow)
            emit();
    }

private:
    template<int Bytes> void addPixels(const uchar *row)
    {
        quint32 *sum = m_sums.data();
        for (int x = 0; x < m_width; sum += 3) {
            const int end = std::min(x + m_factor, m_width);
            quint32 r = 0, g = 0, b = 0;
            for (; x < end; ++x) {
                const uchar *p = row + Bytes * x;
                if constexpr (Bytes == 4) {
                    const int a = p[3];
                    r += (p[0] * a + 255 * (255 - a) + 127) / 255;
                    g += (p[1] * a + 255 * (255 - a) + 127) / 255;
                    b += (p[2] * a + 255 * (255 - a) + 127) / 255;
                } else {
                    r += p[0];
                    g += p[1];
                    b += p[2];
                }
            }
            sum[0] += r;
            sum[1] += g;
            sum[2] += b;
        }
    }

    void emit()
    {
        uchar *out = m_target.scanLine(m_outRow++);
        for (int x = 0; x < m_target.width(); ++x) {
            const quint32 columns = quint32(std::min(m_factor, m_width - x * m_factor));
            const quint32 count = columns * quint32(m_rows);
            for (int c = 0; c < 3; ++c)
                out[4 * x + c] = uchar((m_sums[std::size_t(x) * 3 + c] + count / 2) / count);
            out[4 * x + 3] = 255;
        }
        std::fill(m_sums.begin(), m_sums.end(), 0);
        m_rows = 0;
    }

    QImage &m_target;
    const int m_width;
    const int m_factor;
    const bool m_alpha;
    std::vector<quint32> m_sums;
    int m_rows = 0;
    int m_outRow = 0;
};

} // namespace

bool looksLikePng(const QByteArray &data)
{
    return fileKindOf(data) == FileKind::Png;
}

Result<Picture> decodePng(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels)
{
    PngReading png(data);
    if (!png.readHeader())
        return Error { png.failure() };
    const QSize stored = png.size();
    if (stored.isEmpty())
        return Error { QStringLiteral("The image has no pixels.") };
    const int orientation = containerOrientation(data);
    const QSize fullSize = orientedSize(stored, orientation);
    const qint64 pixels = qint64(stored.width()) * stored.height();
    const qint64 limit = std::min(maxPixels, PictureBuffer::MaxPixels);
    if (pixels > limit)
        return Error { tooLargeImageMessage(fullSize, limit) };
    if (png.interlaced() && pixels * 4 > DecoderMemoryLimit)
        return Error { tooMuchMemoryMessage(DecoderMemoryLimit) };

    int factor = 1;
    if (drawSize)
        factor = coveringFactor(
            stored, orientedSize(drawSize(fullSize).boundedTo(fullSize), orientation));
    QImage reduced((stored.width() + factor - 1) / factor, (stored.height() + factor - 1) / factor,
        PixelFormat);
    if (reduced.isNull())
        return Error { QStringLiteral("Not enough memory to decode the image.") };
    BlockAverage average(reduced, stored.width(), factor, png.hasAlpha());
    if (png.interlaced()) {
        const std::size_t rowBytes = std::size_t(stored.width()) * std::size_t(png.bytesPerPixel());
        std::vector<uchar> whole(rowBytes * std::size_t(stored.height()));
        std::vector<uchar *> rows(std::size_t(stored.height()));
        for (int y = 0; y < stored.height(); ++y)
            rows[std::size_t(y)] = whole.data() + std::size_t(y) * rowBytes;
        if (!png.readImage(rows.data()))
            return Error { png.failure() };
        for (int y = 0; y < stored.height(); ++y)
            average.add(rows[std::size_t(y)], y == stored.height() - 1);
    } else {
        std::vector<uchar> row(std::size_t(stored.width()) * std::size_t(png.bytesPerPixel()));
        for (int y = 0; y < stored.height(); ++y) {
            if (!png.readRow(row.data()))
                return Error { png.failure() };
            average.add(row.data(), y == stored.height() - 1);
        }
    }
    return finishedPicture(
        applyOrientation(reduced, orientation), fullSize, embeddedIccProfile(data), drawSize);
}

} // namespace Orvella
