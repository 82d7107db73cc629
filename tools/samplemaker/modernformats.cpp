/*
 * Writes an image as HEIC, as a PNG in Adobe RGB or as a PNG with 16 bits a channel. The HEIC file
 * is built whole in memory before the disk is touched, while both PNG paths prepare a converted
 * copy and share one writer. Failures come back as a message, and an empty result means success.
 */
#include "modernformats.h"

#include <QColorSpace>
#include <QImageWriter>
#include <QSaveFile>

#include <lcms2.h>
#include <libheif/heif.h>

#include <cstring>
#include <random>

namespace Orvella::SampleMaker {

namespace {

// Called by heif_context_write with the QByteArray given there as target; appending lets the
// output arrive in more than one piece.
heif_error appendTo(heif_context *, const void *data, size_t size, void *target)
{
    static_cast<QByteArray *>(target)->append(static_cast<const char *>(data), qsizetype(size));
    return heif_error { heif_error_Ok, heif_suberror_Unspecified, "" };
}

QByteArray adobeRgbProfile()
{
    const cmsCIExyY white { 0.3127, 0.3290, 1.0 };
    const cmsCIExyYTRIPLE primaries { { 0.64, 0.33, 1.0 }, { 0.21, 0.71, 1.0 },
        { 0.15, 0.06, 1.0 } };
    // 563/256 is 2.19921875, the gamma of Adobe RGB (1998). One curve serves all three channels,
    // so it is freed once.
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve *curves[3] = { gamma, gamma, gamma };
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsMLU *description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Adobe RGB (1998) compatible");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    cmsUInt32Number size = 0;
    // With no buffer this call only reports the size needed; the second call fills the bytes.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

Error writePng(const QString &path, const QImage &image)
{
    // Naming the format keeps it independent of the path's suffix.
    QImageWriter writer(path, "png");
    if (!writer.write(image))
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    return {};
}

} // namespace

// Each step runs only while error is still Ok, so the first failure falls through to the clean-up.
// The pointers start as null, which tells the clean-up what was created.
Error writeHeic(const QString &path, const QImage &source, int quality, int thumbnailSide)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_image *image = nullptr;
    heif_encoder *encoder = nullptr;
    heif_image_handle *handle = nullptr;
    heif_image_handle *thumbnail = nullptr;
    QByteArray bytes;
    heif_error error = heif_image_create(
        rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    if (error.code == heif_error_Ok)
        error = heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    if (error.code == heif_error_Ok) {
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Copied row by row because the two strides can differ: a row 5 pixels wide has 15 bytes
        // of colour, but QImage pads it to 16.
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(
                plane + qsizetype(y) * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        error = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    }
    if (error.code == heif_error_Ok)
        error = heif_encoder_set_lossy_quality(encoder, quality);
    if (error.code == heif_error_Ok)
        error = heif_context_encode_image(context, image, encoder, nullptr, &handle);
    // Needs the main image's handle, so it follows that encoding; a side of 0 or less leaves the
    // thumbnail out.
    if (error.code == heif_error_Ok && thumbnailSide > 0)
        error = heif_context_encode_thumbnail(
            context, image, handle, encoder, nullptr, thumbnailSide, &thumbnail);
    heif_writer writer { 1, appendTo };
    if (error.code == heif_error_Ok)
        error = heif_context_write(context, &writer, &bytes);
    // Copied now, because the text may lie in memory that the releases below free.
    const QString message = QString::fromUtf8(error.message);
    if (thumbnail)
        heif_image_handle_release(thumbnail);
    if (handle)
        heif_image_handle_release(handle);
    if (encoder)
        heif_encoder_release(encoder);
    if (image)
        heif_image_release(image);
    heif_context_free(context);
    if (error.code != heif_error_Ok)
        return QStringLiteral("cannot encode %1: %2").arg(path, message);
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

Error writeAdobeRgbPng(const QString &path, const QImage &srgb)
{
    QImage image = srgb.convertToFormat(QImage::Format_RGB32);
    // This labels the pixels without changing them, and the conversion on the next line needs that
    // label to know its starting point.
    image.setColorSpace(QColorSpace::SRgb);
    image.convertToColorSpace(QColorSpace::AdobeRgb);
    // Tagged with our own profile's bytes, which Qt's writer embeds as iCCP.
    image.setColorSpace(QColorSpace::fromIccProfile(adobeRgbProfile()));
    // Without a valid profile the file would hold Adobe RGB values that readers take for sRGB,
    // which makes colours look dull.
    if (!image.colorSpace().isValid())
        return QStringLiteral("the Adobe RGB profile does not read back");
    return writePng(path, image);
}

Error writeSixteenBitPng(const QString &path, const QImage &source, quint32 seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> below(0, 256);
    // Widening an 8-bit channel repeats its byte, 200 becoming 200 * 257 = 51400, so neighbouring
    // levels start out 257 apart.
    QImage image = source.convertToFormat(QImage::Format_RGBX64);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgba64 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgba64 &p = row[x];
            auto fine
                = [&](quint16 v) { return quint16(std::min(65535, v + below(random) - 128)); };
            p = QRgba64::fromRgba64(fine(p.red()), fine(p.green()), fine(p.blue()), 65535);
        }
    }
    // The 64-bit image format makes Qt's PNG writer store 16 bits a channel.
    return writePng(path, image);
}

} // namespace Orvella::SampleMaker
