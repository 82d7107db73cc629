/*
 * Turns the error values returned by reading, framing, pattern and saving code into the sentences
 * the user reads. Most functions only build and return a string; the report functions at the end
 * also choose an icon and pass the text to a JobHost. The reason behind a failure comes from
 * causeText and may be empty, so several texts have a wording that does without it. A CR inside a
 * text starts a new line. Nothing is remembered here: what must be said once relies on the
 * RunMemory that the caller passes through.
 */
#include "jobs/jobmessages.h"

#include "jobs/failuremessages.h"

namespace Orvella {

namespace {

// Keeps a message from having a blank line where the reason belongs: when causeText gives nothing,
// `otherwise` stands in for it. The frame messages pass the folder of the element.
QString causeOr(const std::optional<Error> &cause, const QString &otherwise)
{
    const QString text = causeText(cause);
    return text.isEmpty() ? otherwise : text;
}

} // namespace

QString noImageMessage()
{
    return QStringLiteral("No image loaded.");
}

QString entryReason(const ThumbError &error)
{
    // error.entry is looked at for NotRegularFile only; for the other kinds the reason is the text
    // of the cause, which may be empty.
    if (error.kind != ThumbError::NotRegularFile)
        return causeText(error.cause);
    switch (error.entry) {
    case ThumbError::Folder:
        return QStringLiteral("It is a folder, not a file.");
    case ThumbError::NamedPipe:
        return QStringLiteral("It is a named pipe, not a regular file.");
    case ThumbError::Device:
        return QStringLiteral("It is a device, not a regular file.");
    case ThumbError::Socket:
        return QStringLiteral("It is a socket, not a regular file.");
    // Leaves the switch for the general sentence below. With no default label, the compiler can
    // warn when a new entry kind is not handled.
    case ThumbError::OtherEntry:
        break;
    }
    return QStringLiteral("It is not a regular file.");
}

QString thumbMessage(const ThumbError &error)
{
    switch (error.kind) {
    case ThumbError::NotFound:
        return QStringLiteral("Image file not found: \r") + error.path;
    case ThumbError::NotRegularFile:
        return QStringLiteral("Image file could not be read: \r%1\r%2")
            .arg(error.path, entryReason(error));
    case ThumbError::Unreachable:
    // Both kinds read the same to the user. Without a known reason the text ends after the path,
    // so no empty last line is shown.
    case ThumbError::Unreadable: {
        const QString reason = causeText(error.cause);
        if (reason.isEmpty())
            return QStringLiteral("Image file could not be read: \r") + error.path;
        // Both values go into one arg call, which fills the places in a single pass, so a path
        // that itself contains "%2" is shown as it is.
        return QStringLiteral("Image file could not be read: \r%1\r%2").arg(error.path, reason);
    }
    // Breaks out to the return below, the one text here that uses error.size.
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
            .arg(error.element, causeOr(error.cause, error.folder));
    // The cause is the whole message here, with no "Frame not applied." after it.
    case FrameError::PreviewNotSaved:
        return causeText(error.cause);
    case FrameError::TooLarge:
        break;
    }
    return QStringLiteral("The framed picture would be too large.\rFrame not applied.");
}

// Tells the same failures as frameMessage, but ends with the frame that cannot be shown instead of
// saying that it was not applied.
QString framePreviewMessage(const FrameError &error, const QString &frameName)
{
    // Appended with + after the other values are filled in, so a percent sign in the frame name is
    // not taken for a place to fill.
    const QString none = QStringLiteral("The frame \"%1\" cannot be shown.").arg(frameName);
    switch (error.kind) {
    case FrameError::ElementMissing:
        return QStringLiteral("Frame element missing: \"%1\"\r").arg(error.element) + none;
    case FrameError::ElementUnreadable:
        return QStringLiteral("Frame element could not be read: \"%1\"\r%2\r")
                   .arg(error.element, causeOr(error.cause, error.folder))
            + none;
    case FrameError::PreviewNotSaved:
        return QStringLiteral("The preview of the frame \"%1\" could not be saved:\r%2")
            .arg(frameName, causeText(error.cause));
    case FrameError::TooLarge:
        break;
    }
    return QStringLiteral("The framed picture would be too large.\r") + none;
}

QString patternMessage(const PatternError &error)
{
    if (error.kind == PatternError::NotFound)
        return QStringLiteral("Pattern file not found: \r") + error.path;
    if (error.kind == PatternError::NoMemory)
        return QStringLiteral("There is not enough memory to lay the pattern over a picture of "
                              "%1 × %2 pixels.\rPattern not applied.")
            .arg(error.size.width())
            .arg(error.size.height());
    // Reached by every kind other than NotFound and NoMemory, so a kind added later would also
    // read as an unreadable file.
    return QStringLiteral("Pattern file could not be read: \r%1\r%2")
        .arg(error.path, causeText(error.cause));
}

QString tooManyCategoriesMessage()
{
    return QStringLiteral("More than ten categories found, maximum of ten categories allowed.");
}

QString settingsUnreadableMessage(const QString &reason)
{
    return QStringLiteral("The settings file cannot be read: %1\r"
                          "Orvella goes on with its default settings.")
        .arg(reason);
}

QString extraSettingsUnreadableMessage(const QString &reason)
{
    return QStringLiteral("The extra settings file cannot be read: %1\r"
                          "The settings it keeps, those Orvella.ini has no line for, stay at "
                          "their defaults; the settings of Orvella.ini are read as usual.")
        .arg(reason);
}

QString folderNotFoundMessage(const QString &folder)
{
    return QStringLiteral("Folder not found: \r") + folder;
}

// With done 3 and of 12 this gives "3 of 12 Images processed...". The numbers are used as passed;
// whether counting starts at 0 or 1 is up to the caller.
QString imagesProcessedText(int done, int of)
{
    return QStringLiteral("%1 of %2 Images processed...").arg(done).arg(of);
}

// Gives one name per line. The names are expected in shown form already, as
// imageFilesWithUntextualNames returns them.
QString untextualNamesMessage(const QStringList &names)
{
    return QStringLiteral("These images cannot be processed, because their names are not "
                          "UTF-8 text (rename them to include them):\r")
        + names.join(QLatin1Char('\r'));
}

// Adds one line per group. The names a.jpg, b.jpg and c.jpg with output x.jpg give: "a.jpg",
// "b.jpg" and "c.jpg" become x.jpg.
QString sharedThumbnailsMessage(const QList<std::pair<QStringList, QString>> &shared)
{
    QString text = QStringLiteral("These images make thumbnails of the same name; each file keeps "
                                  "the thumbnail of the last of them that can be read:");
    for (const auto &[names, output] : shared) {
        QStringList quoted;
        for (const QString &name : names)
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
        // Takes the last name off the list, so that the join below covers only those before "and".
        // The group must not be empty, and needs two names for the sentence to read properly.
        const QString last = quoted.takeLast();
        text += QStringLiteral("\r%1 and %2 become %3")
                    .arg(quoted.join(QStringLiteral(", ")), last, output);
    }
    return text;
}

QString sharedThumbnailKeptMessage(const QString &output, const QString &maker)
{
    return QStringLiteral("%1 keeps the thumbnail of \"%2\".").arg(output, maker);
}

QString noMemoryForThumbnailMessage(const QString &path)
{
    return QStringLiteral("Not enough memory to make the thumbnail of: \r") + path;
}

// Uses the plain showMessage calls, so a failure to save is told each time it happens. The reason
// goes to the host apart from the main text, and only when there is one.
void reportJpegError(JobHost &host, const JpegError &error)
{
    if (error.kind == JpegError::EncoderUnavailable) {
        // The codec has no status number of its own here; -1 is its error return.
        host.showMessage(MessageIcon::Exclamation,
            QStringLiteral("Failed to initialise the IJL library: %1").arg(-1));
        return;
    }
    const QString text = QStringLiteral("Failed to save to JPG");
    const QString reason = causeText(error.cause);
    if (reason.isEmpty())
        host.showMessage(MessageIcon::Exclamation, text);
    else
        host.showMessageWithDetail(MessageIcon::Exclamation, text, reason);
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
    // A pattern that is not found is told without an icon; the other pattern failures get the
    // exclamation mark.
    const MessageIcon icon
        = error.kind == PatternError::NotFound ? MessageIcon::None : MessageIcon::Exclamation;
    host.showMessageOnce(icon, patternMessage(error), run);
}

} // namespace Orvella
