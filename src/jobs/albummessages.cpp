/*
 * Builds the wording used about an album. Two functions put a question to the host and hand its
 * answer straight back; the others return finished text and leave showing it to the caller.
 * Nothing here keeps state or depends on call order. Lists become one entry a line, parted by
 * carriage returns.
 */
#include "jobs/albummessages.h"

namespace Orvella {

// The answer is neither trimmed nor checked here, so an empty title goes back to the caller as it
// is.
QString askAlbumTitle(JobHost &host, const QString &suggested)
{
    return host.askText(QStringLiteral("Please enter the title for this album:"),
        QStringLiteral("Album Title"), suggested);
}

bool askToViewAlbum(JobHost &host, const QString &pagePath)
{
    return host.askYesNo(MessageIcon::Information,
        QStringLiteral("Your HTML album has been created at:\n%1\n\n"
                       "Would you like to view it now?")
            .arg(pagePath));
}

QString albumNotWrittenMessage(const QString &reasons)
{
    return QStringLiteral("The album could not be written: \r%1").arg(reasons);
}

QString backgroundNotLoadedMessage(const QString &source, const QString &reason)
{
    // One arg call puts in both texts, so a source named "a%2.jpg" keeps its %2 instead of
    // receiving the reason there.
    return QStringLiteral("The album background could not be loaded: \r%1\r%2\r"
                          "The album is made without it.")
        .arg(source, reason);
}

QString backgroundNotPlainNameReason()
{
    return QStringLiteral("It is not a file name of the Backgrounds folder.");
}

QString backgroundFolderNotMadeReason()
{
    return QStringLiteral("The folder index cannot be made.");
}

QString backgroundNotWrittenMessage(const QString &reason)
{
    return QStringLiteral("The album background could not be written: \r%1\r"
                          "The album is made without it.")
        .arg(reason);
}

QString staleThumbnailsMessage(const QString &folder, const QStringList &names)
{
    // The names are joined on after arg has run, so a percent sign in one is not read as a
    // placeholder. An empty list leaves the heading alone, ending in its colon.
    return QStringLiteral("The album shows these images without a thumbnail, as theirs could not "
                          "be made; the older thumbnails of their names in %1 are left there, "
                          "not shown:\r")
               .arg(folder)
        + names.join(QLatin1Char('\r'));
}

QString sharedNamesInAlbumMessage(const QString &folder, const QStringList &names)
{
    return QStringLiteral("These images of %1 share their thumbnail's name with a later image, "
                          "which has the pictures; the album lists them by name:\r")
               .arg(folder)
        + names.join(QLatin1Char('\r'));
}

QString manifestsNotWrittenMessage(const QStringList &reasons)
{
    return QStringLiteral("The record of what was made could not be written, so the next "
                          "run makes these albums again:\r%1")
        .arg(reasons.join(QLatin1Char('\r')));
}

QString picturesNotDeletedMessage(const QStringList &paths)
{
    return QStringLiteral("These pictures of photos that are gone could not be deleted:\r%1")
        .arg(paths.join(QLatin1Char('\r')));
}

} // namespace Orvella
