/*
 * Ties each image format's names and extensions to a content check and a reader, and finds the row
 * for given bytes or a given extension. The small wrappers in the unnamed namespace bring checks
 * and decoders of other shapes to the plain function-pointer signatures a row stores. The loader
 * hands a file's bytes to imageFormatOf and calls the reader of the row it gets back, so a row's
 * check and reader must agree on the format. Both lookups walk the same static list from the top
 * and return a pointer into it.
 */
#include "imaging/imageformats.h"

#include "imaging/filemetadata.h"
#include "imaging/heifdecoder.h"
#include "imaging/pngdecoder.h"
#include "imaging/qtdecoder.h"

namespace Orvella {

// A reader of its own is one file beside this one (say qoireader.cpp) that
// defines its content check and its reader in namespace Orvella, with the
// signatures of ImageFormat::ContentCheck and ImageFormat::Reader; they are
// declared here, above the rows, and need no header:
//   bool looksLikeQoi(const QByteArray &data);
//   Result<Picture> readQoi(const QByteArray &data, const DrawSizeRule &drawSize,
//       qint64 maxPixels, PixelPool *pool, MemoryBudget *memory);
// The build takes every file of src/imaging; the readers above, older than
// this, keep their headers, which their tests use.

Result<Picture> readBmp(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *pool, MemoryBudget *memory);
Result<Picture> readGif(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *pool, MemoryBudget *memory);
Result<Picture> readWebp(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *pool, MemoryBudget *memory);

namespace {

// Makes a check for one kind out of fileKindOf. The kind is a template argument because a row
// stores a bare function pointer, which cannot carry a value along with it.
template<FileKind Kind> bool isFileKind(const QByteArray &data)
{
    return fileKindOf(data) == Kind;
}

// Serves both the HEIC and the AVIF row. The pool parameter is there only to match
// ImageFormat::Reader: decodeHeif takes none, so a pool given by the caller is ignored.
Result<Picture> readHeif(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *, MemoryBudget *memory)
{
    return decodeHeif(data, drawSize, maxPixels, memory);
}

// Qt's reader of that one format.
template<const char *QtFormat>
Result<Picture> readWithQt(const QByteArray &data, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *, MemoryBudget *memory)
{
    return decodeWithQt(data, QtFormat, drawSize, maxPixels, memory);
}

// A named array, because C++ does not accept a string literal itself as a template argument;
// readWithQt needs an object with static storage to point to.
constexpr char QtTiff[] = "tiff";

} // namespace

const QList<ImageFormat> &imageFormats()
{
    // Built on the first call, which C++ makes safe when several threads arrive at once, and never
    // changed afterwards. The row pointers the lookups return therefore stay valid while the
    // program runs.
    static const QList<ImageFormat> formats {
        { .name = QStringLiteral("JPEG"),
            .mimeType = QStringLiteral("image/jpeg"),
            .extensions = { QStringLiteral("jpg") },
            .extensionsOnRequest
            = { QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("jfif") },
            .browsersShow = true,
            .recognises = isFileKind<FileKind::Jpeg>,
            .read = decodeJpeg },
        { .name = QStringLiteral("BMP"),
            .mimeType = QStringLiteral("image/bmp"),
            .extensions = { QStringLiteral("bmp") },
            .extensionsOnRequest = {},
            .browsersShow = true,
            .recognises = looksLikeBmp,
            .read = readBmp },
        { .name = QStringLiteral("GIF"),
            .mimeType = QStringLiteral("image/gif"),
            .extensions = { QStringLiteral("gif") },
            .extensionsOnRequest = {},
            .browsersShow = true,
            .recognises = looksLikeGif,
            .read = readGif },
        { .name = QStringLiteral("PNG"),
            .mimeType = QStringLiteral("image/png"),
            .extensions = {},
            .extensionsOnRequest = { QStringLiteral("png") },
            .browsersShow = true,
            .recognises = isFileKind<FileKind::Png>,
            .read = decodePng },
        { .name = QStringLiteral("TIFF"),
            .mimeType = QStringLiteral("image/tiff"),
            .extensions = {},
            .extensionsOnRequest = { QStringLiteral("tif"), QStringLiteral("tiff") },
            .browsersShow = false,
            .recognises = isFileKind<FileKind::Tiff>,
            .read = readWithQt<QtTiff> },
        { .name = QStringLiteral("WebP"),
            .mimeType = QStringLiteral("image/webp"),
            .extensions = {},
            .extensionsOnRequest = { QStringLiteral("webp") },
            .browsersShow = true,
            .recognises = isFileKind<FileKind::WebP>,
            .read = readWebp },
        { .name = QStringLiteral("HEIC"),
            .mimeType = QStringLiteral("image/heic"),
            .extensions = {},
            .extensionsOnRequest = { QStringLiteral("heic"), QStringLiteral("heif") },
            .browsersShow = false,
            .recognises = looksLikeHeic,
            .read = readHeif },
        { .name = QStringLiteral("AVIF"),
            .mimeType = QStringLiteral("image/avif"),
            .extensions = {},
            .extensionsOnRequest = { QStringLiteral("avif") },
            .browsersShow = true,
            .recognises = looksLikeAvif,
            .read = readHeif },
    };
    return formats;
}

const ImageFormat *imageFormatOf(const QByteArray &data)
{
    // The loop variable must stay a reference: with a copy, the returned address would point to a
    // row that is gone once the function ends. When two checks would accept the same bytes, the
    // earlier row wins.
    for (const ImageFormat &format : imageFormats())
        if (format.recognises(data))
            return &format;
    return nullptr;
}

const ImageFormat *imageFormatWithExtension(const QString &extension)
{
    // The default and the on-request extensions count alike, so the caller decides whether an
    // on-request format is wanted. "JFIF" finds the JPEG row through its second list; ".jpg" finds
    // nothing, as the dot is not stripped.
    for (const ImageFormat &format : imageFormats())
        if (format.extensions.contains(extension, Qt::CaseInsensitive)
            || format.extensionsOnRequest.contains(extension, Qt::CaseInsensitive))
            return &format;
    return nullptr;
}

} // namespace Orvella
