#include "imaging/areaaverage.h"
#include "imaging/decodedimage.h"
#include "imaging/imagelimits.h"
#include "imaging/picturebuffer.h"
#include "imaging/pixelpool.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace Orvella {

Result<Picture> readGif(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *pool, MemoryBudget *memory);

namespace {

// giflib's own state: the LZW tables (three of 4096 entries) and its
// buffers, with room to spare.
constexpr qint64 GiflibBytes = 64 * 1024;

enum class GifMethod {
    Direct, // at its own size: rows written straight into the picture
    Rows, // reduced row by row as the rows arrive
    Scattered, // interlaced: each row added into sums kept for every target row
    WholeFirst, // interlaced and reduced little: the palette indices kept whole, then reduced
};

// The file's bytes as giflib reads them, from memory.
struct GifSource
{
    const QByteArray &data;
    qsizetype at = 0;
};

int readGifFromMemory(GifFileType *file, GifByteType *out, int wanted)
{
    auto *source = static_cast<GifSource *>(file->UserData);
    const int count = int(std::min<qsizetype>(wanted, source->data.size() - source->at));
    std::memcpy(out, source->data.constData() + source->at, std::size_t(std::max(count, 0)));
    source->at += std::max(count, 0);
    return count;
}

struct GifClose
{
    void operator()(GifFileType *file) const { DGifCloseFile(file, nullptr); }
};
using GifFile = std::unique_ptr<GifFileType, GifClose>;

Error gifFailure(int error)
{
    switch (error) {
    case D_GIF_ERR_NOT_ENOUGH_MEM:
        return Error { .kind = Error::NoMemory };
    case D_GIF_ERR_NOT_GIF_FILE:
    case D_GIF_ERR_WRONG_RECORD:
        return Error { .reason = QString::fromLatin1(GifErrorString(error)) };
    default: // cut short, or its data damaged: the picture is not whole
        return Error { .kind = Error::TruncatedGif };
    }
}

// The first frame and what its pixels look like, from the records before it.
struct GifFrame
{
    QSize canvas; // the picture's size
    QRect area; // the frame's place on the picture
    bool interlaced = false;
    std::array<uchar, 3 * 256> colours {}; // by palette index, transparency onto white
    std::array<uchar, 3> background { 255, 255, 255 };
};

void fillGifColours(GifFrame &frame, const ColorMapObject *map, int transparent)
{
    if (map)
        for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
            frame.colours[3 * i] = map->Colors[i].Red;
            frame.colours[3 * i + 1] = map->Colors[i].Green;
            frame.colours[3 * i + 2] = map->Colors[i].Blue;
        }
    if (transparent >= 0 && transparent < 256)
        std::fill_n(frame.colours.begin() + 3 * transparent, 3, uchar(255));
}

// Reads up to the first frame's descriptor; the file then stands at its
// pixels.
Result<GifFrame> firstGifFrame(GifFileType *gif)
{
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return gifFailure(gif->Error);
        if (record == TERMINATE_RECORD_TYPE)
            return Error { .kind = Error::NoPixels };
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return gifFailure(gif->Error);
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock control {};
                DGifExtensionToGCB(block[0], block + 1, &control);
                transparent = control.TransparentColor;
            }
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return gifFailure(gif->Error);
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            return gifFailure(D_GIF_ERR_WRONG_RECORD);
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return gifFailure(gif->Error);
        const GifImageDesc &desc = gif->Image;
        if (desc.Width <= 0 || desc.Height <= 0)
            return Error { .kind = Error::NoPixels };
        GifFrame frame;
        frame.interlaced = desc.Interlace;
        fillGifColours(frame, desc.ColorMap ? desc.ColorMap : gif->SColorMap, transparent);
        // Outside the frame: the screen's background colour, unless it is
        // the transparent one.
        const ColorMapObject *global = gif->SColorMap;
        if (global && gif->SBackGroundColor < global->ColorCount
            && gif->SBackGroundColor != transparent) {
            const GifColorType &c = global->Colors[gif->SBackGroundColor];
            frame.background = { c.Red, c.Green, c.Blue };
        }
        // A frame larger than its logical screen (a 1 × 1 screen is common
        // in files some programs write) is shown at its own size, as
        // browsers show it, rather than cut to the screen.
        if (desc.Width > gif->SWidth || desc.Height > gif->SHeight) {
            frame.canvas = QSize(desc.Width, desc.Height);
            frame.area = QRect(QPoint(0, 0), frame.canvas);
        } else {
            frame.canvas = QSize(gif->SWidth, gif->SHeight);
            frame.area = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
        }
        return frame;
    }
}

GifMethod gifMethodFor(QSize canvas, QSize frame, QSize target, bool interlaced)
{
    if (target == canvas)
        return GifMethod::Direct;
    if (!interlaced)
        return GifMethod::Rows;
    const qint64 sums = qint64(target.width()) * target.height() * AreaAverage::TargetPixelSumBytes;
    const qint64 whole = qint64(frame.width()) * frame.height();
    return sums <= whole ? GifMethod::Scattered : GifMethod::WholeFirst;
}

// The most memory the decode holds at once: the picture; giflib's state;
// the frame's row of indices and the picture's row of colours; the area
// average's column table and sums (two target rows, or every one for an
// interlaced frame), or the frame's indices whole when those are fewer.
qint64 gifDecodeBytes(QSize canvas, QSize frame, QSize target, GifMethod method)
{
    const qint64 picture = qint64(target.width()) * target.height() * 4;
    const qint64 rows = frame.width() + qint64(canvas.width()) * 3;
    const qint64 columns
        = qint64(target.width()) * (AreaAverage::TargetPixelSumBytes + 4 * sizeof(qint64));
    qint64 work = 0;
    switch (method) {
    case GifMethod::Direct:
        break;
    case GifMethod::Rows:
        work = columns + 2 * target.width() * AreaAverage::TargetPixelSumBytes;
        break;
    case GifMethod::Scattered:
        work
            = columns + qint64(target.width()) * target.height() * AreaAverage::TargetPixelSumBytes;
        break;
    case GifMethod::WholeFirst:
        work = columns + 2 * target.width() * AreaAverage::TargetPixelSumBytes
            + qint64(frame.width()) * frame.height();
        break;
    }
    return picture + GiflibBytes + rows + work;
}

// Rows of the picture, each once: the frame's rows as they come, with the
// background around them, and the background's own rows.
class GifCanvasRows
{
public:
    GifCanvasRows(const GifFrame &frame, QSize canvas)
        : m_frame(frame)
        , m_visible(frame.area.intersected(QRect(QPoint(0, 0), canvas)))
        , m_row(std::size_t(canvas.width()) * 3)
        , m_indices(std::size_t(frame.area.width()))
    {
        for (std::size_t i = 0; i < m_row.size(); i += 3)
            std::memcpy(m_row.data() + i, frame.background.data(), 3);
        m_background = m_row;
    }

    GifPixelType *indices() { return m_indices.data(); }
    const QRect &visible() const { return m_visible; }
    const uchar *background() const { return m_background.data(); }

    // The picture's row y from the frame's indices just read (of frame
    // row y - top).
    const uchar *fromIndices(const GifPixelType *indices)
    {
        const int skip = m_visible.left() - m_frame.area.left();
        uchar *out = m_row.data() + 3 * m_visible.left();
        for (int x = 0; x < m_visible.width(); ++x, out += 3)
            std::memcpy(out, m_frame.colours.data() + 3 * indices[skip + x], 3);
        return m_row.data();
    }

private:
    const GifFrame &m_frame;
    const QRect m_visible;
    std::vector<uchar> m_row;
    std::vector<uchar> m_background;
    std::vector<GifPixelType> m_indices;
};

// The frame's rows in the order the file stores them: top down, or in the
// four passes of an interlaced frame.
template<typename Take> bool eachGifFrameRow(const GifFrame &frame, Take take)
{
    static constexpr int FirstRow[4] = { 0, 4, 2, 1 };
    static constexpr int RowStep[4] = { 8, 8, 4, 2 };
    const int height = frame.area.height();
    const int passes = frame.interlaced ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = frame.interlaced ? FirstRow[pass] : 0; y < height;
             y += frame.interlaced ? RowStep[pass] : 1)
            if (!take(y))
                return false;
    return true;
}

template<typename Put>
bool readGifFrame(GifFileType *gif, const GifFrame &frame, QSize canvas, Put put)
{
    GifCanvasRows rows(frame, canvas);
    const QRect &visible = rows.visible();
    // Top down for an uninterlaced frame: the background above it, its
    // rows, the background below.
    const int above = visible.isEmpty() ? canvas.height() : visible.top();
    for (int y = 0; y < above; ++y)
        put(rows.background(), y);
    const bool read = eachGifFrameRow(frame, [&](int frameRow) {
        if (DGifGetLine(gif, rows.indices(), frame.area.width()) == GIF_ERROR)
            return false;
        const int y = frame.area.top() + frameRow;
        if (y >= visible.top() && y <= visible.bottom())
            put(rows.fromIndices(rows.indices()), y);
        return true;
    });
    if (!read)
        return false;
    for (int y = std::max(above, visible.bottom() + 1); y < canvas.height(); ++y)
        put(rows.background(), y);
    return true;
}

bool decodeGifInto(
    GifFileType *gif, const GifFrame &frame, QSize canvas, GifMethod method, QImage &picture)
{
    switch (method) {
    case GifMethod::Direct:
        return readGifFrame(gif, frame, canvas, [&](const uchar *row, int y) {
            uchar *out = picture.scanLine(y);
            for (int x = 0; x < canvas.width(); ++x) {
                out[4 * x] = row[3 * x];
                out[4 * x + 1] = row[3 * x + 1];
                out[4 * x + 2] = row[3 * x + 2];
                out[4 * x + 3] = 255;
            }
        });
    case GifMethod::Rows:
    case GifMethod::Scattered: {
        AreaAverage average(picture, canvas, method == GifMethod::Scattered);
        if (!readGifFrame(gif, frame, canvas,
                [&](const uchar *row, int y) { average.add<Rgb8Pixel>(row, y, 0, 1); }))
            return false;
        average.finish();
        return true;
    }
    case GifMethod::WholeFirst: {
        // The indices in their place, then every row top down.
        const std::size_t width = std::size_t(frame.area.width());
        std::vector<GifPixelType> whole(width * std::size_t(frame.area.height()));
        if (!eachGifFrameRow(frame, [&](int y) {
                return DGifGetLine(gif, whole.data() + width * std::size_t(y), int(width))
                    != GIF_ERROR;
            }))
            return false;
        GifCanvasRows rows(frame, canvas);
        const QRect &visible = rows.visible();
        AreaAverage average(picture, canvas, false);
        for (int y = 0; y < canvas.height(); ++y) {
            const bool inFrame = y >= visible.top() && y <= visible.bottom();
            const uchar *row = inFrame
                ? rows.fromIndices(whole.data() + width * std::size_t(y - frame.area.top()))
                : rows.background();
            average.add<Rgb8Pixel>(row, y, 0, 1);
        }
        average.finish();
        return true;
    }
    }
    return false;
}

} // namespace

// The first frame of a GIF (the still an animation opens with), read with
// giflib row by row and reduced as the rows arrive, so a large frame that
// compresses to a few bytes costs what its thumbnail costs.
Result<Picture> readGif(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *, MemoryBudget *memory)
{
    GifSource source { data };
    int error = 0;
    const GifFile gif(DGifOpen(&source, readGifFromMemory, &error));
    if (!gif)
        return gifFailure(error);
    const Result<GifFrame> frame = firstGifFrame(gif.get());
    if (!frame)
        return frame.error();
    const QSize canvas = frame->canvas;
    const QSize frameSize = frame->area.size();
    const qint64 limit = std::min(maxPixels, MaxAveragedPixels);
    if (canvas.isEmpty())
        return Error { .kind = Error::NoPixels };
    if (qint64(canvas.width()) * canvas.height() > limit)
        return tooLargeImage(canvas, limit);
    if (qint64(frameSize.width()) * frameSize.height() > limit)
        return tooLargeImage(frameSize, limit);
    QSize target = canvas;
    if (drawSize)
        target = drawSize(canvas).boundedTo(canvas).expandedTo(QSize(1, 1));
    if (qint64(target.width()) * target.height() > PictureBuffer::MaxPixels)
        return tooLargeImage(canvas, PictureBuffer::MaxPixels);

    const GifMethod method = gifMethodFor(canvas, frameSize, target, frame->interlaced);
    Result<ReducedPicture> reduced
        = reducedPicture(memory, canvas, target, gifDecodeBytes(canvas, frameSize, target, method),
            qint64(target.width()) * target.height() * 4);
    if (!reduced)
        return reduced.error();
    QImage &picture = reduced.value().picture;
    if (!decodeGifInto(gif.get(), *frame, canvas, method, picture))
        return gifFailure(gif->Error);
    return finishedPicture(picture, canvas, {}, drawSize);
}

} // namespace Orvella
