#include "jobs/jobmessages.h"

namespace Orvella {

QString noImageMessage()
{
    return QStringLiteral("No image loaded.");
}

QString thumbMessage(const ThumbError &error)
{
    switch (error.kind) {
    case ThumbError::NotFound:
        return QStringLiteral("Image file not found: \r") + error.path;
    case ThumbError::Unreadable:
        if (error.reason.isEmpty())
            return QStringLiteral("Image file could not be read: \r") + error.path;
        return QStringLiteral("Image file could not be read: \r%1\r%2")
            .arg(error.path, error.reason);
    case ThumbError::TooLarge:
        break;
    }
    return QStringLiteral("The picture made from %1 would be too large (%2 × %3 pixels).")
        .arg(error.path)
        .arg(error.size.width())
        .arg(error.size.height());
}

QString frameMessage(const FrameError &error)
{
    switch (error.kind) {
    case FrameError::ElementMissing:
        return QStringLiteral("Frame element missing: \"%1\"\rFrame not applied.")
            .arg(error.element);
    case FrameError::ElementUnreadable:
        return QStringLiteral("Frame element could not be read: \"%1\"\r%2\rFrame not applied.")
            .arg(error.element, error.reason.isEmpty() ? error.folder : error.reason);
    case FrameError::PreviewNotSaved:
        return error.reason;
    case FrameError::TooLarge:
        break;
    }
    return QStringLiteral("The framed picture would be too large.\rFrame not applied.");
}

QString patternMessage(const PatternError &error)
{
    if (error.kind == PatternError::NotFound)
        return QStringLiteral("Pattern file not found: \r") + error.path;
    return QStringLiteral("Pattern file could not be read: \r%1\r%2").arg(error.path, error.reason);
}

QString tooManyCategoriesMessage()
{
    return QStringLiteral("More than ten categories found, maximum of ten categories allowed.");
}

void reportJpegError(JobHost &host, const JpegError &error)
{
    if (error.kind == JpegError::EncoderUnavailable) {
        // The codec has no status number of its own here; -1 is its error return.
        host.showMessage(MessageIcon::Exclamation,
            QStringLiteral("Failed to initialise the IJL library: %1").arg(-1));
        return;
    }
    const QString text = QStringLiteral("Failed to save to JPG");
    if (error.reason.isEmpty())
        host.showMessage(MessageIcon::Exclamation, text);
    else
        host.showMessageWithDetail(MessageIcon::Exclamation, text, error.reason);
}

void reportThumbError(JobHost &host, const ThumbError &error)
{
    host.showMessage(MessageIcon::Critical, thumbMessage(error));
}

void reportFrameError(JobHost &host, const FrameError &error, RunMemory &run)
{
    host.showMessageOnce(MessageIcon::Exclamation, frameMessage(error), run);
}

void reportPatternError(JobHost &host, const PatternError &error, RunMemory &run)
{
    const MessageIcon icon
        = error.kind == PatternError::NotFound ? MessageIcon::None : MessageIcon::Exclamation;
    host.showMessageOnce(icon, patternMessage(error), run);
}

} // namespace Orvella
