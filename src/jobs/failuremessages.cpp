/*
 * Turns a failure, held as a kind with its details, into the sentence a user reads. failureText
 * picks the wording by kind and hands the two cases that need arithmetic to helpers; where a
 * failure wraps another, the cause's text becomes the start of the sentence. The functions after
 * it word unexpected and system errors behind one shared opening. All of them only build strings,
 * and showing or logging these is left to the caller.
 */
#include "jobs/failuremessages.h"

#include <cstring>

namespace Orvella {

namespace {

// Memory and data sizes are counted in units of 1,048,576 bytes, while megapixels below are plain
// millions of pixels.
constexpr qint64 Megabyte = 1024 * 1024;

QString declaredTooLarge(QSize declared, qint64 maxPixels)
{
    // The width is made a double before multiplying, as the product can exceed an int: 100000 ×
    // 50000 is 5,000,000,000 pixels, shown as 5000.0 megapixels.
    const double megapixels = double(declared.width()) * declared.height() / 1e6;
    return QStringLiteral("The image declares %1 × %2 pixels (%3 megapixels), more than the "
                          "limit of %4 megapixels.")
        .arg(declared.width())
        .arg(declared.height())
        .arg(megapixels, 0, 'f', 1)
        .arg(double(maxPixels) / 1e6, 0, 'g', 6);
}

// The need is rounded up and the limit down, so a need over the limit also reads as the larger
// number. With a limit of 536,870,912 bytes and a need one byte above it, the text says 513 MB
// against 512 MB; rounding both down would show 512 twice.
QString needsTooMuchMemory(QSize declared, qint64 neededBytes, qint64 limitBytes)
{
    return QStringLiteral("The image declares %1 × %2 pixels; decoding it would take %3 MB of "
                          "memory, more than the limit of %4 MB.")
        .arg(declared.width())
        .arg(declared.height())
        .arg((neededBytes + Megabyte - 1) / Megabyte)
        .arg(limitBytes / Megabyte);
}

} // namespace

// The kind decides which fields are read and in what unit: `limit` is bytes for a file's size,
// pixels for ImageTooLarge and a plain count for scans or tiles. Whoever makes an Error must fill
// the fields its case uses here.
QString failureText(const Error &e)
{
    switch (e.kind) {
    // These two kinds carry their whole text in `reason`; no path or punctuation is added.
    case Error::Reason:
    case Error::Message:
        return e.reason;

    case Error::ReadFailed:
        // The sentence adds its own full stop, so the reason should come without one. Path and
        // reason go in together, which keeps a "%2" inside the path from being replaced.
        return QStringLiteral("Could not read \"%1\": %2.").arg(e.path, e.reason);
    case Error::NotRegularFile:
        return QStringLiteral("\"%1\" is not a regular file.").arg(e.path);
    case Error::FileTooLarge:
        // The limit is in bytes and divided down to whole KiB: 65536 is shown as 64.
        return QStringLiteral("\"%1\" is larger than %2 KiB.").arg(e.path).arg(e.limit / 1024);
    case Error::WriteFailed:
        return QStringLiteral("Could not write \"%1\": %2.").arg(e.path, e.reason);
    case Error::WriteNotRegularFile:
        return QStringLiteral("Could not write \"%1\": it is not a regular file.").arg(e.path);
    case Error::LinkInTree:
        return QStringLiteral("\"%1\" is a link or a file where a folder or file of the album "
                              "belongs; nothing was written or deleted through it.")
            .arg(e.path);
    case Error::FolderNotCreated:
        return QStringLiteral("Could not create the folder \"%1\".").arg(e.path);
    case Error::CopyFailed:
        return QStringLiteral("Could not copy \"%1\" to \"%2\": %3.")
            .arg(e.path, e.otherPath, e.reason);
    case Error::FileKeptAsItWas:
        // The cause's text stands first and "It" refers back to it, so it has to be a complete
        // sentence about the file.
        return QStringLiteral("%1 It was left as it is, without this session's changes.")
            .arg(causeText(e.cause));
    case Error::SeveralProblems:
        return QStringLiteral("%1 (%2 problems in all)").arg(causeText(e.cause)).arg(e.amount);

    case Error::TooLargeToBeImage:
        return QStringLiteral("The file is too large to be an image.");
    case Error::EmptyFile:
        return QStringLiteral("The file is empty.");
    case Error::NotAPicture:
        return QStringLiteral("The file is not a picture Orvella reads.");
    case Error::NoPixels:
        return QStringLiteral("The image has no pixels.");
    case Error::LargerThanDeclared:
        return QStringLiteral("The image's data make a larger picture than it declares.");
    case Error::NoMemory:
        return QStringLiteral("Not enough memory to decode the image.");
    case Error::ImageTooLarge:
        return declaredTooLarge(e.size, e.limit);
    case Error::TooMuchMemory:
        return needsTooMuchMemory(e.size, e.amount, e.limit);
    case Error::DecodingMemory:
        return QStringLiteral("Decoding the image would take more than %1 MB of memory.")
            .arg(e.limit / Megabyte);
    case Error::TooManyScans:
        return QStringLiteral("The image is made of more than %1 scans; no camera or "
                              "program writes so many.")
            .arg(e.limit);
    case Error::TooMuchWork:
        // Scans and dimensions are given together because the work grows with both; no limit is
        // named.
        return QStringLiteral("Decoding the image would take too long: %1 scans over "
                              "%2 × %3 pixels.")
            .arg(e.amount)
            .arg(e.size.width())
            .arg(e.size.height());
    case Error::TooManyItems:
        return QStringLiteral("The file declares %1 images and tiles, more than the limit "
                              "of %2.")
            .arg(e.amount)
            .arg(e.limit);
    case Error::TooManyTiles:
        return QStringLiteral("The image is made of %1 tiles, more than the limit of %2.")
            .arg(e.amount)
            .arg(e.limit);
    case Error::TruncatedBitmap:
        return QStringLiteral("The bitmap file ends before its last row.");
    case Error::TruncatedGif:
        return QStringLiteral("The GIF file ends before its picture is complete.");
    case Error::TruncatedPng:
        return QStringLiteral("The PNG file ends before its picture is complete.");
    case Error::TruncatedTiff:
        return QStringLiteral("The TIFF file ends before its picture is complete.");
    case Error::TruncatedWebP:
        return QStringLiteral("The WebP file ends before its picture is complete.");
    case Error::DamagedWebP:
        return QStringLiteral("The WebP file is damaged: its picture cannot be decoded.");
    case Error::TooMuchPngData:
        return QStringLiteral("The PNG file holds more than %1 MB of data besides its picture "
                              "(colour profile, text).")
            .arg(e.limit / Megabyte);
    case Error::PngUnreadable:
        return QStringLiteral("The PNG file cannot be read: %1.").arg(e.reason);
    case Error::NoPictureToSave:
        return QStringLiteral("There is no picture to save as %1.").arg(e.path);
    case Error::BitmapNotWritten:
        // Unlike the read and write failures above, no full stop is added after the reason.
        return QStringLiteral("Cannot write %1: %2").arg(e.path, e.reason);
    }
    // Reached when the kind matches no case. Without a default label, compilers can warn about an
    // enumerator that was given no text.
    return e.reason;
}

namespace {

// The program's words since its first version, spelling and all.
QString errorOccurred()
{
    return QStringLiteral("An error has occured: ");
}

} // namespace

// The caller chooses the line break, to suit the place where the text will appear.
QString unexpectedErrorMessage(const QString &what, QChar lineBreak)
{
    return errorOccurred() + lineBreak + what;
}

QString unknownErrorText()
{
    return QStringLiteral("unknown error");
}

QString systemErrorMessage(int error)
{
    // The number follows the opening on the same line, and the system's description goes on the
    // next. That description is in the local 8-bit encoding, hence the conversion; it is copied at
    // once, since a later strerror call may overwrite it.
    return errorOccurred()
        + QStringLiteral("%1\r%2").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
}

QString folderNotMadeMessage(int error, const QString &folder)
{
    // Here arg applies only to the added line, not to the system's text before it, so the folder
    // becomes the last line of the message.
    return systemErrorMessage(error)
        + QStringLiteral("\rThe folder \"%1\" could not be made.").arg(folder);
}

} // namespace Orvella
