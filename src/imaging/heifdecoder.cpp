#include "imaging/heifdecoder.h"

#include "imaging/colourprofile.h"
#include "imaging/decodedimage.h"
#include "imaging/heiflayout.h"
#include "imaging/imagelimits.h"

#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace Orvella {

namespace {

struct HeifDeleter
{
    void operator()(heif_context *context) const { heif_context_free(context); }
    void operator()(const heif_image_handle *handle) const { heif_image_handle_release(handle); }
    void operator()(const heif_image *image) const { heif_image_release(image); }
    void operator()(heif_decoding_options *options) const { heif_decoding_options_free(options); }
    void operator()(heif_color_profile_nclx *nclx) const { heif_nclx_color_profile_free(nclx); }
};
template<typename T> using HeifPointer = std::unique_ptr<T, HeifDeleter>;

// libheif ends some of its messages with a line break.
Error reason(const heif_error &error)
{
    return Error { .reason = QString::fromUtf8(error.message).trimmed() };
}

// More images and tiles than a photograph needs (a 200-megapixel one in
// 512-pixel tiles has 768): libheif's reading of a file takes time growing
// with about the square of its items (30 s for 16 900), and each tile costs a
// decoder of its own, so thousands of tiny tiles would take minutes.
constexpr qint64 MaxHeifItems = 1024;

// What decoding the handle's image needs at its peak, from its header
// alone: libheif's coded planes (colour and alpha, up to 16 bits a channel),
// its interleaved RGBA conversion (through 16 bits a channel for deeper
// pictures) and our eight-bit copy of it.
qint64 heifDecodePeakBytes(const heif_image_handle *handle)
{
    const qint64 pixels
        = qint64(heif_image_handle_get_width(handle)) * heif_image_handle_get_height(handle);
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    const bool deep = heif_image_handle_get_luma_bits_per_pixel(handle) != 8;
    const qint64 planes = (alpha ? 4 : 3) * 2;
    const qint64 converted = deep ? 4 + 8 : 4;
    // The codec's own state beside the pictures (libde265's and dav1d's
    // threads, tables and reference frames): measured near 30 MB a
    // decode, so many small decodes at once are counted too.
    constexpr qint64 CodecStateBytes = qint64(32) * 1024 * 1024;
    return pixels * (planes + converted + 4) + CodecStateBytes;
}

// A colour space given by numbers: its primaries and tone curve as a
// profile, or nothing when they are sRGB's (or not said).
QByteArray nclxProfile(const heif_image_handle *handle)
{
    heif_color_profile_nclx *raw = nullptr;
    const heif_error read = heif_image_handle_get_nclx_color_profile(handle, &raw);
    // Owned even when libheif reports an error (it may fill it, then say the
    // primaries are unknown).
    const HeifPointer<heif_color_profile_nclx> nclx(raw);
    if (read.code != heif_error_Ok || !nclx)
        return {};
    const auto primaries = nclx->color_primaries;
    if (primaries == heif_color_primaries_ITU_R_BT_709_5
        || primaries == heif_color_primaries_unspecified)
        return {};
    ToneCurve curve = ToneCurve::Srgb;
    switch (nclx->transfer_characteristics) {
    case heif_transfer_characteristic_linear:
        curve = ToneCurve::Linear;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
        curve = ToneCurve::Gamma22;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
        curve = ToneCurve::Gamma28;
        break;
    case heif_transfer_characteristic_ITU_R_BT_709_5:
    case heif_transfer_characteristic_ITU_R_BT_601_6:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit:
        curve = ToneCurve::Bt709;
        break;
    default:
        break; // sRGB's, and what eight bits cannot show anyway (PQ, HLG)
    }
    return iccProfileOf(
        { nclx->color_primary_red_x, nclx->color_primary_red_y, nclx->color_primary_green_x,
            nclx->color_primary_green_y, nclx->color_primary_blue_x, nclx->color_primary_blue_y,
            nclx->color_primary_white_x, nclx->color_primary_white_y },
        curve);
}

QByteArray colourProfileOf(const heif_image_handle *handle)
{
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        QByteArray icc(
            qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
        if (icc.isEmpty()
            || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return icc;
    }
    case heif_color_profile_type_nclx:
        return nclxProfile(handle);
    default:
        return {};
    }
}

// Whether the picture has the proportions of the primary's, to the pixel.
bool sameProportions(QSize picture, QSize primary)
{
    const qint64 expectedHeight
        = (qint64(picture.width()) * primary.height() + primary.width() / 2) / primary.width();
    return std::abs(expectedHeight - picture.height()) <= 1 + picture.height() / 100;
}

// The smallest thumbnail image that can stand in for the primary image at the
// drawn size: at least twice that size both ways, and no more than four
// times it (or 512 pixels) so it costs little; smaller than the primary; and
// showing what the primary shows (the same rotation and mirroring, the same
// proportions, transparency where the primary has it). It passes the
// primary's checks too: its declared size and its decoding memory.
HeifPointer<const heif_image_handle> usableThumbnail(const heif_image_handle *primary,
    heif_item_id primaryId, const HeifLayout &layout, QSize drawn, QSize fullSize, qint64 maxPixels)
{
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0 || drawn.isEmpty())
        return {};
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    const QSize largest(std::max(4 * drawn.width(), 512), std::max(4 * drawn.height(), 512));
    const bool primaryAlpha = heif_image_handle_has_alpha_channel(primary);
    HeifPointer<const heif_image_handle> best;
    qint64 bestPixels = 0;
    for (const heif_item_id id : ids) {
        heif_image_handle *raw = nullptr;
        if (heif_image_handle_get_thumbnail(primary, id, &raw).code != heif_error_Ok || !raw)
            continue;
        HeifPointer<const heif_image_handle> thumbnail(raw);
        // The size after the thumbnail's own transforms.
        const QSize size(heif_image_handle_get_width(raw), heif_image_handle_get_height(raw));
        const qint64 pixels = qint64(size.width()) * size.height();
        const bool fits = size.width() >= 2 * drawn.width() && size.height() >= 2 * drawn.height()
            && size.width() <= largest.width() && size.height() <= largest.height()
            && size.width() <= fullSize.width() && size.height() <= fullSize.height()
            && pixels < qint64(fullSize.width()) * fullSize.height();
        const bool showsTheSame = layout.transforms.value(id) == layout.transforms.value(primaryId)
            && sameProportions(size, fullSize)
            && (!primaryAlpha || heif_image_handle_has_alpha_channel(raw));
        const bool allowed = pixels <= maxPixels && heifDecodePeakBytes(raw) <= DecoderMemoryLimit;
        if (fits && showsTheSame && allowed && (!best || pixels < bestPixels)) {
            best = std::move(thumbnail);
            bestPixels = pixels;
        }
    }
    return best;
}

// The handle's image decoded, upright, as an RGBA image of eight bits a
// channel; refused when its data make a larger picture than it declares.
Result<QImage> decodeHandle(const heif_image_handle *handle)
{
    const QSize declared(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
    const HeifPointer<heif_decoding_options> options(heif_decoding_options_alloc());
    options->convert_hdr_to_8bit = 1; // the transformations are applied by default
    heif_image *raw = nullptr;
    const heif_error decoded = heif_decode_image(
        handle, &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get());
    if (decoded.code != heif_error_Ok || !raw)
        return reason(decoded);
    const HeifPointer<const heif_image> image(raw);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(raw, heif_channel_interleaved, &stride);
    const int width = heif_image_get_primary_width(raw);
    const int height = heif_image_get_primary_height(raw);
    if (!pixels || width <= 0 || height <= 0)
        return Error { .kind = Error::NoPixels };
    if (width > declared.width() || height > declared.height())
        return Error { .kind = Error::LargerThanDeclared };
    // Copied out before libheif's image goes.
    QImage copy = QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
    if (copy.isNull())
        return Error { .kind = Error::NoMemory };
    return copy;
}

bool looksLikeHeif(const QByteArray &data)
{
    if (data.size() < 12 || data.mid(4, 4) != "ftyp")
        return false;
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.constData());
    const heif_filetype_result type
        = heif_check_filetype(bytes, int(std::min<qsizetype>(data.size(), 64)));
    if (type == heif_filetype_yes_supported || type == heif_filetype_yes_unsupported)
        return true;
    // libheif only says "maybe" for the general brand (mif1, as libheif's
    // own example is written): one of the brands it is compatible with says
    // which pictures it holds.
    if (type != heif_filetype_maybe)
        return false;
    const int length = int(std::min<qsizetype>(data.size(), 4096));
    for (const char *brand : { "heic", "heix", "heim", "heis", "hevc", "hevx", "avif", "avis" }) {
        if (heif_has_compatible_brand(bytes, length, brand) == 1)
            return true;
    }
    return false;
}

// Its major brand, or one it is compatible with, is AVIF's (a still
// picture or a sequence).
bool isAvif(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.constData());
    // The brands are in the file's first box, which is never long.
    const int length = int(std::min<qsizetype>(data.size(), 4096));
    const heif_brand2 brand = heif_read_main_brand(bytes, length);
    return brand == heif_fourcc_to_brand("avif") || brand == heif_fourcc_to_brand("avis")
        || heif_has_compatible_brand(bytes, length, "avif") == 1;
}

} // namespace

bool looksLikeHeic(const QByteArray &data)
{
    return looksLikeHeif(data) && !isAvif(data);
}

bool looksLikeAvif(const QByteArray &data)
{
    return looksLikeHeif(data) && isAvif(data);
}

Result<Picture> decodeHeif(
    const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels, MemoryBudget *memory)
{
    // Counted in the boxes before libheif reads them.
    const std::optional<HeifLayout> layout = readHeifLayout(data);
    if (layout && layout->items > MaxHeifItems) {
        return Error {
            .kind = Error::TooManyItems, .amount = layout->items, .limit = MaxHeifItems
        };
    }
    if (layout && layout->largestGrid > MaxHeifItems) {
        return Error {
            .kind = Error::TooManyTiles, .amount = layout->largestGrid, .limit = MaxHeifItems
        };
    }

    const HeifPointer<heif_context> context(heif_context_alloc());
    if (!context)
        return Error { .kind = Error::NoMemory };
    // Within one image our folder runs already use every core.
    heif_context_set_max_decoding_threads(context.get(), 0);
    const heif_error read = heif_context_read_from_memory_without_copy(
        context.get(), data.constData(), std::size_t(data.size()), nullptr);
    if (read.code != heif_error_Ok)
        return reason(read);
    heif_image_handle *rawPrimary = nullptr;
    const heif_error primaryFound
        = heif_context_get_primary_image_handle(context.get(), &rawPrimary);
    if (primaryFound.code != heif_error_Ok || !rawPrimary)
        return reason(primaryFound);
    const HeifPointer<const heif_image_handle> primary(rawPrimary);
    heif_item_id primaryId = 0;
    heif_context_get_primary_image_ID(context.get(), &primaryId);

    // The size after the image's own rotation.
    const QSize fullSize(
        heif_image_handle_get_width(rawPrimary), heif_image_handle_get_height(rawPrimary));
    if (fullSize.isEmpty())
        return Error { .kind = Error::NoPixels };
    if (qint64(fullSize.width()) * fullSize.height() > maxPixels)
        return tooLargeImage(fullSize, maxPixels);

    const QByteArray profile = colourProfileOf(rawPrimary);
    const QSize drawn = drawSize ? drawSize(fullSize).boundedTo(fullSize) : fullSize;
    const HeifPointer<const heif_image_handle> thumbnail = layout
        ? usableThumbnail(rawPrimary, primaryId, *layout, drawn, fullSize, maxPixels)
        : nullptr;
    const heif_image_handle *source = thumbnail ? thumbnail.get() : rawPrimary;
    // All the memory the decoding will need, known before it starts (a
    // thumbnail image chosen above is always within the limit).
    const qint64 peakBytes = heifDecodePeakBytes(source);
    if (peakBytes > DecoderMemoryLimit)
        return tooMuchMemory(fullSize, peakBytes, DecoderMemoryLimit);
    const Result<DecodeReservation> held = reserveForDecoding(memory, fullSize, peakBytes);
    if (!held)
        return held.error();

    const Result<QImage> image = decodeHandle(source);
    if (!image)
        return image.error();
    return finishedPicture(*image, fullSize, profile, drawSize);
}

} // namespace Orvella
