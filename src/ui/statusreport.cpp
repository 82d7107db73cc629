/*
 * Words the results of saves, folder runs, albums and loaded images as short texts, and shows one
 * text at a time in a label. The report functions build strings from what they are given, though
 * one imageReport also looks up the file's size on disk. StatusReport holds an outcome and the
 * image's facts separately; a non-empty outcome hides the facts until it is cleared. Every change
 * of either text or of the label's size goes through refresh.
 */
#include "ui/statusreport.h"

#include "album/album.h"
#include "common/paths.h"
#include "imaging/workingpictures.h"
#include "jobs/folderprocessing.h"

#include <QFileInfo>
#include <QLocale>

namespace Orvella {

namespace {

QString sizeText(QSize size)
{
    return QObject::tr("%1 × %2").arg(size.width()).arg(size.height());
}

} // namespace

QString savedReport(const QString &path)
{
    return QObject::tr("Saved %1").arg(path);
}

QString folderRunReport(const FolderRunSummary &summary, const QString &outputFolder)
{
    // The order matters: a stop outranks an error, and both outrank the counts below, so a run cut
    // short is not worded as a finished one.
    if (summary.stopped)
        return QObject::tr("Stopped: %1 of %2 saved").arg(summary.saved).arg(summary.outputs);
    if (summary.failed)
        return QObject::tr("Ended by an error: %1 of %2 saved")
            .arg(summary.saved)
            .arg(summary.outputs);
    const int notRead = summary.notRead + summary.untextual;
    // A total of zero is not enough for this text: images that could not be read still have to be
    // reported.
    if (summary.total == 0 && notRead == 0)
        return QObject::tr("No images to process");
    if (summary.allSaved()) {
        return summary.saved == 1
            ? QObject::tr("1 thumbnail saved in %1").arg(outputFolder)
            : QObject::tr("%1 thumbnails saved in %2").arg(summary.saved).arg(outputFolder);
    }
    // With 5 saved, 1 notRead, 1 untextual and 0 notSaved this gives "5 saved, 2 could not be
    // read".
    QString text = QObject::tr("%1 saved").arg(summary.saved);
    if (notRead > 0)
        text += QObject::tr(", %1 could not be read").arg(notRead);
    if (summary.notSaved > 0)
        text += QObject::tr(", %1 could not be saved").arg(summary.notSaved);
    return text;
}

// A published tree (or modern album): its pages and photos, each photo
// counted once however many pictures were made of it.
QString publishedReport(const AlbumResult &album)
{
    const AlbumTreeResult &tree = album.tree;
    const FolderRunSummary &run = tree.photos;
    // Found by subtraction, as run.saved may count several pictures of one photo: a total of 10
    // with 2 not read and 1 not saved gives 7. Without photosMade it is 0.
    const int made = tree.photosMade ? run.total - run.notRead - run.notSaved : 0;
    QString photos
        = made == 1 ? QObject::tr("1 photo made") : QObject::tr("%1 photos made").arg(made);
    if (tree.photosKept > 0)
        photos += QObject::tr(", %1 up to date").arg(tree.photosKept);
    if (run.notRead > 0)
        photos += QObject::tr(", %1 could not be read").arg(run.notRead);
    if (run.notSaved > 0)
        photos += QObject::tr(", %1 could not be saved").arg(run.notSaved);
    if (!album.written)
        return tree.stopped ? QObject::tr("Album stopped: %1").arg(photos)
                            : QObject::tr("No album made: %1").arg(photos);
    const QString pages = tree.pagesWritten == 1
        ? QObject::tr("1 page written")
        : QObject::tr("%1 pages written").arg(tree.pagesWritten);
    // One arg call fills all three places, so a %2 or %3 within the path is not taken for a place
    // to fill.
    return QObject::tr("Album saved as %1 (%2): %3").arg(album.pagePath, pages, photos);
}

QString albumReport(const AlbumResult &album)
{
    if (album.published)
        return publishedReport(album);
    // For a page /a/b.htm the thumbnails are reported as being in /a/index/.
    const QString thumbnails = album.thumbnailsMade ? folderRunReport(album.thumbnails,
                                   QFileInfo(album.pagePath).path() + QStringLiteral("/index/"))
                                                    : QString();
    if (!album.written)
        return album.thumbnailsMade ? QObject::tr("No album made. Thumbnails: %1").arg(thumbnails)
                                    : QObject::tr("No album made");
    // Thumbnails are mentioned only when some were not saved; full success names the page alone.
    if (album.thumbnailsMade && !album.thumbnailsSaved())
        return QObject::tr("Album saved as %1. Thumbnails: %2").arg(album.pagePath, thumbnails);
    return QObject::tr("Album saved as %1").arg(album.pagePath);
}

QString imageReport(const QString &name, QSize pixels, qint64 bytes, QSize thumbnail)
{
    // SI units count in thousands, so 1500000 bytes read as 1.5 MB in an English locale.
    QString text = QObject::tr("%1: %2 pixels, %3")
                       .arg(name, sizeText(pixels),
                           QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat));
    if (thumbnail.isValid() && !thumbnail.isEmpty())
        text += QObject::tr("; thumbnail %1").arg(sizeText(thumbnail));
    return text;
}

QString imageReport(const QString &folder, const QString &file, const WorkingPictures &pictures)
{
    // The size is read at the time of the call; QFileInfo gives 0 for a file that no longer
    // exists.
    return imageReport(file, pictures.source.size(), QFileInfo(joinPath(folder, file)).size(),
        pictures.Picture1.size());
}

StatusReport::StatusReport(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("StatusReport"));
    // Never widens the window: long texts are shortened instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(0);
    // Otherwise QLabel could take a file name with tags in it for rich text.
    setTextFormat(Qt::PlainText);
}

void StatusReport::reportOutcome(const QString &text)
{
    m_outcome = text;
    refresh();
}

void StatusReport::clearOutcome()
{
    m_outcome.clear();
    refresh();
}

void StatusReport::showImage(const QString &facts)
{
    // Stored even behind an outcome, so the facts are there once clearOutcome runs.
    m_image = facts;
    refresh();
}

QString StatusReport::fullText() const
{
    return m_outcome.isEmpty() ? m_image : m_outcome;
}

void StatusReport::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void StatusReport::refresh()
{
    const QString full = fullText();
    // Shortened from the full text each time, not from what the label shows, so a wider panel
    // brings the missing middle back.
    setText(fontMetrics().elidedText(full, Qt::ElideMiddle, std::max(0, contentsRect().width())));
    setToolTip(full);
    // A screen reader reads the whole text, not the shortened one.
    setAccessibleName(full);
}

} // namespace Orvella
