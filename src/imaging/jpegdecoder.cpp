#include "imaging/jpegdecoder.h"

#include "imaging/colourprofile.h"
#include "imaging/decodedimage.h"
#include "imaging/exiforientation.h"
#include "imaging/filemetadata.h"
#include "imaging/jpegscans.h"
#include "imaging/picturebuffer.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <optional>

namespace Orvella {

namespace {

// The warnings that mean picture data was lost: the file ends, or its data
// breaks off, before the picture is complete. Every other warning (stray
// bytes before a marker, an odd header) leaves the picture whole.
bool losesPictureData(int code)
{
    return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC
        || code == JWRN_HUFF_BAD_CODE;
}

enum class Refusal { None, DataLost, TooManyScans };

struct ErrorManager
{
    jpeg_error_mgr pub; // first: the library sees only this
    std::jmp_buf jump;
    Refusal refusal = Refusal::None;
    char text[JMSG_LENGTH_MAX] = {};
};

ErrorManager &errorsOf(j_common_ptr info)
{
    return *reinterpret_cast<ErrorManager *>(info->err);
}

[[noreturn]] void leaveWithError(j_common_ptr info)
{
    ErrorManager &errors = errorsOf(info);
    if (errors.refusal == Refusal::None)
        (*info->err->format_message)(info, errors.text);
    std::longjmp(errors.jump, 1);
}

void noteMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // tracing only
    ErrorManager &errors = errorsOf(info);
    ++errors.pub.num_warnings;
    if (losesPictureData(errors.pub.msg_code)) {
        errors.refusal = Refusal::DataLost;
        (*info->err->format_message)(info, errors.text);
        std::longjmp(errors.jump, 1); // nothing more is worth decoding
    }
}

Error tooManyScans()
{
    return Error { .kind = Error::TooManyScans, .limit = MaxJpegScans };
}

void limitScans(j_common_ptr info)
{
    const auto *decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > MaxJpegScans) {
        errorsOf(info).refusal = Refusal::TooManyScans;
        std::longjmp(errorsOf(info).jump, 1);
    }
}

// One decompression of a file's bytes. The library reports errors by a long
// jump: each step that calls it sets its own jump target, holds nothing that
// needs destroying, and says whether it got through.
class Decompression
{
public:
    explicit Decompression(const QByteArray &data)
    {
        m_info.err = jpeg_std_error(&m_errors.pub);
        m_errors.pub.error_exit = leaveWithError;
        m_errors.pub.emit_message = noteMessage;
        m_progress.progress_monitor = limitScans;
        if (setjmp(m_errors.jump) != 0)
            return;
        jpeg_create_decompress(&m_info);
        m_created = true;
        m_info.progress = &m_progress;
        m_info.mem->max_memory_to_use = JpegDecoderMemoryLimit;
        jpeg_mem_src(&m_info, reinterpret_cast<const unsigned char *>(data.constData()),
            static_cast<unsigned long>(data.size()));
    }
    ~Decompression()
    {
        if (m_created)
            jpeg_destroy_decompress(&m_info);
    }
    Decompression(const Decompression &) = delete;
    Decompression &operator=(const Decompression &) = delete;

    bool readHeader()
    {
        if (!m_created || setjmp(m_errors.jump) != 0)
            return false;
        jpeg_read_header(&m_info, TRUE);
        return true;
    }

    QSize storedSize() const { return QSize(int(m_info.image_width), int(m_info.image_height)); }
    bool isCmyk() const
    {
        return m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
    }

    // Sets the scale (num/8) and works out the size it gives.
    bool setScale(int eighths)
    {
        if (setjmp(m_errors.jump) != 0)
            return false;
        m_info.scale_num = unsigned(eighths);
        m_info.scale_denom = 8;
        m_info.out_color_space = isCmyk() ? JCS_CMYK : JCS_EXT_RGBA;
        jpeg_calc_output_dimensions(&m_info);
        return true;
    }
    QSize outputSize() const { return QSize(int(m_info.output_width), int(m_info.output_height)); }

    // What the decoder and its output will hold at once: every coefficient
    // of a progressive file (two bytes each, 64 a block), and the decoded
    // pixels (twice for CMYK, which is converted into a second picture).
    qint64 peakBytes() const
    {
        qint64 coefficients = 0;
        if (m_info.progressive_mode) {
            for (int c = 0; c < m_info.num_components; ++c)
                coefficients += qint64(m_info.comp_info[c].width_in_blocks)
                    * m_info.comp_info[c].height_in_blocks * 64 * 2;
        }
        const qint64 pixels = qint64(m_info.output_width) * m_info.output_height * 4;
        return coefficients + (isCmyk() ? 2 : 1) * pixels;
    }

    // Sets the decoder up: this is where it takes its working memory (for a
    // progressive file, all of it) and, for one, reads every scan.
    bool start()
    {
        if (setjmp(m_errors.jump) != 0)
            return false;
        jpeg_start_decompress(&m_info);
        return true;
    }

    // Decodes every row into `bits`, one row each `stride` bytes: four bytes
    // a pixel, RGBA with A = 255, or CMYK.
    bool readRows(uchar *bits, qsizetype stride)
    {
        if (setjmp(m_errors.jump) != 0)
            return false;
        while (m_info.output_scanline < m_info.output_height) {
            JSAMPROW row = bits + qsizetype(m_info.output_scanline) * stride;
            jpeg_read_scanlines(&m_info, &row, 1);
        }
        return true;
    }

    Error failure() const
    {
        if (m_errors.refusal == Refusal::TooManyScans)
            return tooManyScans();
        if (m_errors.refusal == Refusal::None && m_errors.pub.msg_code == JERR_NO_BACKING_STORE)
            return tooMuchMemory(JpegDecoderMemoryLimit);
        return Error { .reason = QString::fromLocal8Bit(m_errors.text) };
    }

private:
    jpeg_decompress_struct m_info {};
    ErrorManager m_errors;
    jpeg_progress_mgr m_progress {};
    bool m_created = false;
};

// The smallest scale, in eighths (at most 8/8), whose image still covers
// `needed`, as the decoder rounds sizes (up).
int coveringEighths(QSize stored, QSize needed)
{
    auto scaled = [](int side, int eighths) { return int((qint64(side) * eighths + 7) / 8); };
    auto area = [&](int eighths) {
        return qint64(scaled(stored.width(), eighths)) * scaled(stored.height(), eighths);
    };
    int best = 8;
    for (int eighths = 7; eighths >= 1; --eighths) {
        if (scaled(stored.width(), eighths) < needed.width()
            || scaled(stored.height(), eighths) < needed.height())
            break; // smaller scales cover less still
        if (area(eighths) < area(best))
            best = eighths;
    }
    return best;
}

// CMYK JPEGs in the wild come from Adobe software, which stores the
// channels inverted; this is also what other viewers assume.
QImage cmykToRgb(const QImage &cmyk)
{
    QImage rgb(cmyk.size(), PixelFormat);
    for (int y = 0; y < cmyk.height(); ++y) {
        const uchar *src = cmyk.constScanLine(y);
        uchar *dst = rgb.scanLine(y);
        for (int x = 0; x < cmyk.width(); ++x, src += 4, dst += 4) {
            const int k = src[3];
            dst[0] = uchar(src[0] * k / 255);
            dst[1] = uchar(src[1] * k / 255);
            dst[2] = uchar(src[2] * k / 255);
            dst[3] = 255;
        }
    }
    return rgb;
}

} // namespace

Result<Picture> decodeJpeg(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *pool, MemoryBudget *memory)
{
    Decompression jpeg(data);
    if (!jpeg.readHeader())
        return jpeg.failure();
    const QSize stored = jpeg.storedSize();
    if (stored.isEmpty())
        return Error { .kind = Error::NoPixels };

    const int orientation = exifOrientation(data);
    const QSize fullSize = orientedSize(stored, orientation);
    if (qint64(stored.width()) * stored.height() > maxPixels)
        return tooLargeImage(fullSize, maxPixels);
    // Counted in the bytes before anything is decoded: a file made to keep
    // the decoder busy with scans is refused at once.
    const int scans = countJpegScans(data, MaxJpegScans);
    if (scans > MaxJpegScans)
        return tooManyScans();
    if (qint64(scans) * stored.width() * stored.height() > MaxJpegScanPixels) {
        return Error { .kind = Error::TooMuchWork, .size = stored, .amount = scans };
    }
    QSize needed = stored;
    if (drawSize)
        needed = orientedSize(drawSize(fullSize).boundedTo(fullSize), orientation);
    if (!jpeg.setScale(coveringEighths(stored, needed)))
        return jpeg.failure();
    const QSize decodedSize = jpeg.outputSize();
    if (qint64(decodedSize.width()) * decodedSize.height() > PictureBuffer::MaxPixels)
        return tooLargeImage(fullSize, PictureBuffer::MaxPixels);

    const Result<DecodeReservation> held = reserveForDecoding(memory, fullSize, jpeg.peakBytes());
    if (!held)
        return held.error();
    if (!jpeg.start())
        return jpeg.failure();
    // RGBA, not RGBX: the decoder then sets the fourth byte to 255 itself.
    QImage decoded = jpeg.isCmyk() || !pool
        ? QImage(decodedSize, jpeg.isCmyk() ? QImage::Format_RGBA8888 : PixelFormat)
        : pool->allocate(decodedSize);
    if (decoded.isNull())
        return Error { .kind = Error::NoMemory };
    if (!jpeg.readRows(decoded.bits(), decoded.bytesPerLine()))
        return jpeg.failure();
    const QByteArray profile = embeddedIccProfile(data);
    if (jpeg.isCmyk()) {
        // Print colours through the print profile the file carries; without
        // one (or with one that cannot be used), the plain conversion.
        QImage managed = cmykToSrgb(decoded, profile, true);
        decoded = managed.isNull() ? cmykToRgb(decoded) : std::move(managed);
    }
    // A photo in another colour space than sRGB (an Adobe RGB camera
    // setting): reduced to the drawn size, then converted. Every other photo
    // keeps its decoded pixels as they are.
    if (changesColours(profile))
        return finishedPicture(applyOrientation(decoded, orientation), fullSize, profile, drawSize);
    return Picture(applyOrientation(decoded, orientation), fullSize);
}

} // namespace Orvella
