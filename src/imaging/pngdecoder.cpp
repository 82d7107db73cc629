#include "imaging/pngdecoder.h"

#include "imaging/areaaverage.h"
#include "imaging/decodedimage.h"
#include "imaging/exiforientation.h"
#include "imaging/filemetadata.h"
#include "imaging/imagelimits.h"
#include "imaging/picturebuffer.h"

#include <libdeflate.h>
#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace Orvella {

namespace {

// What the decoder may keep of the chunks around the picture (the colour
// profile, text, EXIF): a file holding more is refused, not inflated.
constexpr qint64 MetadataLimit = MaxIccProfileBytes;

// zlib's inflate state and window, with room to spare.
constexpr qint64 InflateBytes = 64 * 1024;

// What rows are decoded to: three bytes a pixel without transparency, four
// with it, four 16-bit channels for a 16-bit file (rounded to eight bits
// here, after averaging: libspng would cut them).
enum class Layout { Rgb8, Rgba8, Rgba16 };

int bytesPerPixel(Layout layout)
{
    return layout == Layout::Rgb8 ? 3 : layout == Layout::Rgba8 ? 4 : 8;
}

int spngFormat(Layout layout)
{
    return layout == Layout::Rgb8 ? SPNG_FMT_RGB8
        : layout == Layout::Rgba8 ? SPNG_FMT_RGBA8
                                  : SPNG_FMT_RGBA16;
}

enum class Method {
    Direct, // at the stored size: rows decoded straight into the picture
    Rows, // reduced row by row as the rows arrive
    Scattered, // interlaced: each pass's pixels added into sums kept for every target row
    WholeFirst, // interlaced and reduced little: decoded whole, then reduced row by row
};

// How a PNG is decoded, worked out from its header before any pixel is.
struct PngPlan
{
    QSize stored; // as the file stores it
    QSize target; // the picture handed back, in the file's orientation
    Layout layout = Layout::Rgb8;
    bool alpha = false;
    bool interlaced = false;
    Method method = Method::Direct;
    // A plain photograph (8 bits, RGB or RGBA, not interlaced) of moderate
    // size: its image data inflated in one call, then unfiltered row by row.
    bool inflatedWhole = false;
    qint64 compressedBytes = 0; // its image data, copied together when split over chunks
};

constexpr qint64 SumBytes = 3 * sizeof(quint64); // one target pixel's sums

// libdeflate inflates a whole zlib stream about twice as fast as zlib
// inflates it piece by piece (measured on 12-megapixel photographs: 61
// against 122 ms), which is most of a PNG's decoding; it needs the whole
// output at once, so only pictures whose filtered rows take at most this
// much go that way (a 24-megapixel RGBA photograph).
constexpr qint64 WholeInflateLimit = 96 * 1024 * 1024;

// The filtered rows of a plain photograph: a filter byte and the pixels.
qint64 filteredBytes(const PngPlan &plan, int channels)
{
    return qint64(plan.stored.height()) * (1 + qint64(plan.stored.width()) * channels);
}

int channelsOf(const spng_ihdr &header)
{
    return header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4 : 3;
}

// The plan as the header asks; whether a plain photograph is inflated whole
// is settled once its image data has been found (imageDataOf).
PngPlan planFor(const spng_ihdr &header, bool transparency, QSize target)
{
    PngPlan plan;
    plan.stored = QSize(int(header.width), int(header.height));
    plan.target = target;
    plan.alpha = transparency || header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA
        || header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    plan.interlaced = header.interlace_method != SPNG_INTERLACE_NONE;
    const bool reduced = target != plan.stored;
    plan.layout = header.bit_depth == 16 ? Layout::Rgba16
        : plan.alpha || !reduced         ? Layout::Rgba8 // the picture's own four bytes
                                         : Layout::Rgb8;
    if (!reduced)
        plan.method = Method::Direct;
    else if (!plan.interlaced)
        plan.method = Method::Rows;
    else {
        // Sums for every target pixel, or the whole decoded picture:
        // whichever is smaller.
        const qint64 sums = qint64(target.width()) * target.height() * SumBytes;
        const qint64 whole
            = qint64(plan.stored.width()) * plan.stored.height() * bytesPerPixel(plan.layout);
        plan.method = sums <= whole ? Method::Scattered : Method::WholeFirst;
    }
    const bool plain = header.bit_depth == 8 && !plan.interlaced && !transparency
        && (header.color_type == SPNG_COLOR_TYPE_TRUECOLOR
            || header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
    plan.inflatedWhole = plain && filteredBytes(plan, channelsOf(header)) <= WholeInflateLimit;
    return plan;
}

qint64 pictureBytes(const PngPlan &plan)
{
    return qint64(plan.target.width()) * plan.target.height() * 4;
}

// The most memory a decode following the plan holds at once, from the
// header (and the length of the image data): the picture handed back; libspng's two scanlines (at
// most 8 bytes a pixel), its deinterlacing row and zlib's state; the decoded row; the area
// average's sums (two target rows, or every one for an interlaced file) and column table, or the
// whole decoded picture when an interlaced file is reduced too little for the sums to be smaller;
// and the chunks around the picture, at most MetadataLimit. The one number a memory budget reserves
// before the decode begins.
qint64 pngDecodeBytes(const PngPlan &plan)
{
    const qint64 width = plan.stored.width();
    const qint64 row = width * bytesPerPixel(plan.layout);
    const qint64 decoder = 2 * (width * 8 + 1) + (plan.interlaced ? row : 0) + InflateBytes;
    const qint64 targetWidth = plan.target.width();
    const qint64 columns = targetWidth * (SumBytes + 4 * sizeof(qint64));
    qint64 work = row;
    switch (plan.method) {
    case Method::Direct:
        break;
    case Method::Rows:
        work += columns + 2 * targetWidth * SumBytes;
        break;
    case Method::Scattered:
        work += columns + targetWidth * plan.target.height() * SumBytes;
        break;
    case Method::WholeFirst:
        work += columns + 2 * targetWidth * SumBytes + row * plan.stored.height();
        break;
    }
    // Inflated whole: the filtered rows and the image data copied together
    // (counted besides libspng's rows, which it takes when that fails).
    const qint64 whole
        = plan.inflatedWhole ? filteredBytes(plan, 4) + plan.compressedBytes + InflateBytes : 0;
    return pictureBytes(plan) + decoder + work + whole + MetadataLimit;
}

Error failure(int error)
{
    switch (error) {
    case SPNG_IO_EOF:
    case SPNG_EOF:
    case SPNG_EIDAT_TOO_SHORT:
        return Error { .kind = Error::TruncatedPng };
    case SPNG_ECHUNK_LIMITS:
        return Error { .kind = Error::TooMuchPngData, .limit = MetadataLimit };
    case SPNG_EMEM:
        return Error { .kind = Error::NoMemory };
    default:
        return Error { .kind = Error::PngUnreadable,
            .reason = QString::fromLatin1(spng_strerror(error)) };
    }
}

// One decoding of a file's bytes with libspng, which reports every problem
// as a returned code (and prints nothing).
class PngReading
{
public:
    explicit PngReading(const QByteArray &data)
        : m_context(spng_ctx_new(0), spng_ctx_free)
    {
        if (!m_context)
            return;
        spng_set_chunk_limits(
            m_context.get(), std::size_t(MetadataLimit), std::size_t(MetadataLimit));
        spng_set_png_buffer(m_context.get(), data.constData(), std::size_t(data.size()));
    }

    int header(spng_ihdr &header)
    {
        return m_context ? spng_get_ihdr(m_context.get(), &header) : SPNG_EMEM;
    }

    // Reads the chunks before the picture data: whether the file has a
    // transparency chunk.
    int transparency(bool &found)
    {
        spng_trns trns {};
        const int result = spng_get_trns(m_context.get(), &trns);
        found = result == SPNG_OK;
        return result == SPNG_ECHUNKAVAIL ? SPNG_OK : result;
    }

    // Reads whether the file's gamma is to be applied: as browsers do, only
    // when its gAMA chunk says other than sRGB's and no sRGB or iCCP chunk
    // says more.
    int gamma(bool &apply)
    {
        apply = false;
        double gamma = 0;
        const int read = spng_get_gama(m_context.get(), &gamma);
        if (read == SPNG_ECHUNKAVAIL)
            return SPNG_OK;
        if (read != SPNG_OK)
            return read;
        uint8_t intent = 0;
        spng_iccp iccp {};
        const bool described = spng_get_srgb(m_context.get(), &intent) == SPNG_OK
            || spng_get_iccp(m_context.get(), &iccp) == SPNG_OK;
        apply = !described && gamma > 0 && std::abs(gamma * 2.2 - 1) > 0.01;
        m_flags = apply ? SPNG_DECODE_TRNS | SPNG_DECODE_GAMMA : SPNG_DECODE_TRNS;
        return SPNG_OK;
    }

    int start(Layout layout)
    {
        return spng_decode_image(
            m_context.get(), nullptr, 0, spngFormat(layout), m_flags | SPNG_DECODE_PROGRESSIVE);
    }

    int decodeWhole(uchar *out, std::size_t size, Layout layout)
    {
        return spng_decode_image(m_context.get(), out, size, spngFormat(layout), m_flags);
    }

    // Calls take(row, y, first, step) for each decoded row: the pixels of
    // row y that arrived are those in columns first, first + step, ...
    // (an interlaced file's row comes in up to four passes, each
    // deinterlaced into `row` at its own columns).
    template<typename Take> int eachRow(uchar *row, std::size_t size, bool interlaced, Take take)
    {
        // Adam7: each pass's first column and the step between its columns.
        static constexpr int FirstColumn[7] = { 0, 4, 0, 2, 0, 1, 0 };
        static constexpr int ColumnStep[7] = { 8, 8, 4, 4, 2, 2, 1 };
        for (;;) {
            spng_row_info info {};
            const int where = spng_get_row_info(m_context.get(), &info);
            if (where == SPNG_EOI)
                return SPNG_OK;
            if (where != SPNG_OK)
                return where;
            uchar *out = take.rowFor(int(info.row_num), row);
            const int result = spng_decode_row(m_context.get(), out, size);
            if (result != SPNG_OK && result != SPNG_EOI)
                return result;
            const int pass = interlaced ? std::clamp(info.pass, 0, 6) : 6;
            take(out, int(info.row_num), FirstColumn[pass], ColumnStep[pass]);
            if (result == SPNG_EOI)
                return SPNG_OK;
        }
    }

private:
    std::unique_ptr<spng_ctx, void (*)(spng_ctx *)> m_context;
    int m_flags = SPNG_DECODE_TRNS;
};

// Rows decoded straight into the picture at its stored size: transparency
// onto white and 16 bits to 8 (rounded) in place, for the pixels that
// arrived.
template<typename Pixel> struct IntoPicture
{
    QImage &picture;
    uchar *rowFor(int y, uchar *scratch) const
    {
        return Pixel::Bytes == 8 ? scratch : picture.scanLine(y);
    }
    void operator()(const uchar *row, int y, int first, int step) const
    {
        uchar *out = picture.scanLine(y);
        quint32 c[3];
        for (int x = first; x < picture.width(); x += step) {
            Pixel::read(row + qsizetype(x) * Pixel::Bytes, c);
            for (int i = 0; i < 3; ++i)
                out[4 * x + i] = Pixel::Bytes == 8 ? uchar((c[i] + 128) / 257) : uchar(c[i]);
            out[4 * x + 3] = 255;
        }
    }
};

struct PictureRows
{
    QImage &picture;
    uchar *rowFor(int y, uchar *) const { return picture.scanLine(y); }
    void operator()(const uchar *, int, int, int) const { }
};

template<typename Pixel> struct IntoAverage
{
    AreaAverage &average;
    uchar *rowFor(int, uchar *scratch) const { return scratch; }
    void operator()(const uchar *row, int y, int first, int step) const
    {
        average.add<Pixel>(row, y, first, step);
    }
};

// The image data of a PNG: where each IDAT chunk's bytes are, checked
// against the chunk's checksum. Empty when the chunks cannot be followed to
// the end of the image data, or one is damaged: libspng then reads the file
// and says what is wrong.
struct ImageData
{
    std::vector<std::pair<qsizetype, qsizetype>> parts; // offset, length
    qint64 bytes = 0;
};

ImageData imageDataOf(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    auto be32 = [&](qsizetype at) {
        return quint32(bytes[at]) << 24 | quint32(bytes[at + 1]) << 16 | quint32(bytes[at + 2]) << 8
            | quint32(bytes[at + 3]);
    };
    ImageData found;
    for (qsizetype at = 8; at + 12 <= data.size();) {
        const qint64 length = be32(at);
        if (length > data.size() - at - 12)
            return {};
        const bool idat = std::memcmp(bytes + at + 4, "IDAT", 4) == 0;
        if (!idat && !found.parts.empty())
            return found; // the image data ends here
        if (idat) {
            const quint32 crc = libdeflate_crc32(0, bytes + at + 4, std::size_t(4 + length));
            if (crc != be32(at + 8 + length))
                return {};
            found.parts.emplace_back(at + 8, qsizetype(length));
            found.bytes += length;
        }
        at += 12 + length;
    }
    return {}; // no end after the image data
}

// Undoes the row filters of one row, in place, given the row above it
// (already unfiltered; zeros above the first). False for a filter type PNG
// does not have.
template<int Bytes> bool unfilter(uchar filter, uchar *row, const uchar *above, qsizetype size)
{
    static_assert(Bytes == 3 || Bytes == 4);
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (qsizetype i = Bytes; i < size; ++i)
            row[i] = uchar(row[i] + row[i - Bytes]);
        return true;
    case 2:
        for (qsizetype i = 0; i < size; ++i)
            row[i] = uchar(row[i] + above[i]);
        return true;
    case 3: {
        // Most rows of a photograph: the pixel to the left stays in
        // registers, where reading it back from the row would wait for
        // each byte's store (measured: 32 against 44 ms for 12 megapixels).
        uchar left[4] = {};
        for (qsizetype i = 0; i < size; i += Bytes) {
            row[i] = left[0] = uchar(row[i] + ((left[0] + above[i]) >> 1));
            row[i + 1] = left[1] = uchar(row[i + 1] + ((left[1] + above[i + 1]) >> 1));
            row[i + 2] = left[2] = uchar(row[i + 2] + ((left[2] + above[i + 2]) >> 1));
            if constexpr (Bytes == 4)
                row[i + 3] = left[3] = uchar(row[i + 3] + ((left[3] + above[i + 3]) >> 1));
        }
        return true;
    }
    case 4:
        for (int i = 0; i < Bytes; ++i)
            row[i] = uchar(row[i] + above[i]);
        for (qsizetype i = Bytes; i < size; ++i) {
            const int a = row[i - Bytes], b = above[i], c = above[i - Bytes];
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            row[i] = uchar(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        return true;
    default:
        return false;
    }
}

// Bytes to work in, from the pool when there is one: a worker then reuses
// its blocks from photograph to photograph instead of faulting fresh pages
// in for each.
QImage scratch(qint64 bytes, PixelPool *pool)
{
    constexpr int Width = 1024;
    const int height = int((bytes + 4 * Width - 1) / (4 * Width));
    return pool ? pool->allocate(QSize(Width, height)) : QImage(Width, height, PixelFormat);
}

template<typename Pixel, typename Take>
bool decodeInflatedWhole(const QByteArray &data, const ImageData &imageData, const PngPlan &plan,
    PixelPool *pool, const Take &take)
{
    const uchar *compressed = reinterpret_cast<const uchar *>(data.constData());
    QImage joined;
    if (imageData.parts.size() == 1) {
        compressed += imageData.parts.front().first;
    } else {
        joined = scratch(imageData.bytes, pool);
        if (joined.isNull())
            return false;
        uchar *at = joined.bits();
        for (const auto &[offset, length] : imageData.parts) {
            std::memcpy(at, data.constData() + offset, std::size_t(length));
            at += length;
        }
        compressed = joined.constBits();
    }
    const std::size_t rowBytes = std::size_t(plan.stored.width()) * Pixel::Bytes;
    const std::size_t size = std::size_t(filteredBytes(plan, Pixel::Bytes));
    QImage rowImage = scratch(qint64(size), pool);
    if (rowImage.isNull())
        return false;
    uchar *const rows = rowImage.bits();
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor *)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::size_t inflated = 0;
    if (!inflater
        || libdeflate_zlib_decompress(
               inflater.get(), compressed, std::size_t(imageData.bytes), rows, size, &inflated)
            != LIBDEFLATE_SUCCESS
        || inflated != size)
        return false;
    joined = QImage();
    const std::vector<uchar> zeros(rowBytes);
    const uchar *above = zeros.data();
    for (int y = 0; y < plan.stored.height(); ++y) {
        uchar *line = rows + std::size_t(y) * (rowBytes + 1);
        if (!unfilter<Pixel::Bytes>(line[0], line + 1, above, qsizetype(rowBytes)))
            return false;
        take(line + 1, y, 0, 1);
        above = line + 1;
    }
    return true;
}

template<typename Pixel>
bool decodeInflatedWhole(const QByteArray &data, const ImageData &imageData, const PngPlan &plan,
    PixelPool *pool, QImage &picture)
{
    if (plan.method == Method::Direct)
        return decodeInflatedWhole<Pixel>(
            data, imageData, plan, pool, IntoPicture<Pixel> { picture });
    AreaAverage average(picture, plan.stored, false);
    return decodeInflatedWhole<Pixel>(data, imageData, plan, pool, IntoAverage<Pixel> { average });
}

// Decodes the rows of the plan into `picture`.
template<typename Pixel> int decodeRows(PngReading &png, const PngPlan &plan, QImage &picture)
{
    const std::size_t rowBytes = std::size_t(plan.stored.width()) * Pixel::Bytes;
    std::vector<uchar> row(rowBytes);
    if (plan.method == Method::Direct) {
        if (const int error = png.start(plan.layout))
            return error;
        if (Pixel::Bytes == 4 && !plan.alpha) // already as the picture keeps it
            return png.eachRow(row.data(), rowBytes, plan.interlaced, PictureRows { picture });
        return png.eachRow(row.data(), rowBytes, plan.interlaced, IntoPicture<Pixel> { picture });
    }
    AreaAverage average(picture, plan.stored, plan.method == Method::Scattered);
    average.scale = Pixel::Scale;
    if (plan.method == Method::WholeFirst) {
        std::vector<uchar> whole(rowBytes * std::size_t(plan.stored.height()));
        if (const int error = png.decodeWhole(whole.data(), whole.size(), plan.layout))
            return error;
        for (int y = 0; y < plan.stored.height(); ++y)
            average.add<Pixel>(whole.data() + rowBytes * std::size_t(y), y, 0, 1);
        return SPNG_OK;
    }
    if (const int error = png.start(plan.layout))
        return error;
    const int result
        = png.eachRow(row.data(), rowBytes, plan.interlaced, IntoAverage<Pixel> { average });
    if (result == SPNG_OK)
        average.finish();
    return result;
}

} // namespace

Result<Picture> decodePng(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *pool, MemoryBudget *memory)
{
    PngReading png(data);
    spng_ihdr header {};
    if (const int error = png.header(header))
        return failure(error);
    const QSize stored(int(header.width), int(header.height));
    const int orientation = containerOrientation(data);
    const QSize fullSize = orientedSize(stored, orientation);
    const qint64 limit = std::min(maxPixels, MaxAveragedPixels);
    if (qint64(stored.width()) * stored.height() > limit)
        return tooLargeImage(fullSize, limit);
    QSize target = stored;
    if (drawSize) {
        const QSize drawn = drawSize(fullSize).boundedTo(fullSize).expandedTo(QSize(1, 1));
        target = orientedSize(drawn, orientation);
    }
    if (qint64(target.width()) * target.height() > PictureBuffer::MaxPixels)
        return tooLargeImage(fullSize, PictureBuffer::MaxPixels);

    bool transparency = false;
    if (const int error = png.transparency(transparency))
        return failure(error);
    bool gamma = false;
    if (const int error = png.gamma(gamma))
        return failure(error);
    PngPlan plan = planFor(header, transparency, target);
    plan.inflatedWhole = plan.inflatedWhole && !gamma; // that path knows no gamma
    ImageData imageData;
    if (plan.inflatedWhole) {
        imageData = imageDataOf(data);
        plan.inflatedWhole = imageData.bytes > 0;
        plan.compressedBytes = imageData.bytes;
    }
    Result<ReducedPicture> reduced
        = reducedPicture(memory, fullSize, target, pngDecodeBytes(plan), pictureBytes(plan));
    if (!reduced)
        return reduced.error();
    QImage &picture = reduced.value().picture;
    bool done = false;
    if (plan.inflatedWhole)
        done = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR
            ? decodeInflatedWhole<Rgb8Pixel>(data, imageData, plan, pool, picture)
            : decodeInflatedWhole<Rgba8Pixel>(data, imageData, plan, pool, picture);
    if (!done) {
        const int result = plan.layout == Layout::Rgb8 ? decodeRows<Rgb8Pixel>(png, plan, picture)
            : plan.layout == Layout::Rgba8             ? decodeRows<Rgba8Pixel>(png, plan, picture)
                                           : decodeRows<Rgba16Pixel>(png, plan, picture);
        if (result != SPNG_OK)
            return failure(result);
    }
    return finishedPicture(
        applyOrientation(picture, orientation), fullSize, embeddedIccProfile(data), drawSize);
}

} // namespace Orvella
