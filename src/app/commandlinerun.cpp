#include "app/commandlinerun.h"

#include "album/album.h"
#include "app/commandline.h"
#include "jobs/folderprocessing.h"
#include "jobs/imagelist.h"
#include "jobs/jobstart.h"
#include "jobs/outputnaming.h"
#include "jobs/singleimage.h"

#include <QDir>
#include <QFileInfo>

namespace Orvella {

namespace {

void print(std::FILE *out, const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), out);
    std::fflush(out);
}

int runOnImage(const QString &path, Settings &settings, const QString &programFolder, JobHost &host,
    std::FILE *out)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    settings.CurDir = path.left(slash + 1);
    const SingleImageResult result = runJob(settings, path.mid(slash + 1), programFolder, host,
        [](JobContext &job) { return runSingleImage(job, SingleImageSteps::LoadEffectsAndSave); });
    if (!result.saved)
        return 1;
    print(out, QDir::cleanPath(QFileInfo(result.savedPath).absoluteFilePath()));
    return 0;
}

int runOnFolder(const QString &path, Settings &settings, const QString &programFolder,
    JobHost &host, std::FILE *out)
{
    settings.CurDir = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    const FolderRunSummary summary = runJob(settings, QString(), programFolder, host,
        [](JobContext &job) { return ProcessFolder(job); });
    if (summary.failed && summary.total == 0)
        return 1; // the folder is missing; already reported
    if (summary.total == 0) {
        // Not a result to pipe on: what a script reads on standard output is
        // only what was written.
        print(stderr,
            QStringLiteral("No images (%1) in %2")
                .arg(imagePatternText(settings.allFormats), path));
        return 0;
    }
    const QString where = QDir::cleanPath(QFileInfo(outputFolder(settings)).absoluteFilePath());
    QString line = QStringLiteral("%1 of %2 thumbnails saved in %3")
                       .arg(summary.saved)
                       .arg(summary.outputs)
                       .arg(where);
    // Images sharing a file with one that was made fail unseen in the count
    // of files: the line names them.
    const int imagesFailed = summary.notRead + summary.notSaved;
    if (imagesFailed > summary.outputs - summary.saved)
        line += imagesFailed == 1
            ? QStringLiteral("; 1 image could not be made")
            : QStringLiteral("; %1 images could not be made").arg(imagesFailed);
    print(out, line);
    return summary.allSaved() ? 0 : 1;
}

} // namespace

int runCommandLine(const QString &argument, Settings settings, const QString &programFolder,
    JobHost &host, std::FILE *out)
{
    const QString given = stripArgumentQuotes(argument);
    const QFileInfo info(given);
    const QString path = info.absoluteFilePath();
    // A path that does not exist is an image when it is named like one, so
    // the user hears that the image, not a folder, is missing.
    const bool isImage
        = info.exists() ? !info.isDir() : hasImageExtension(given, settings.allFormats);
    if (isImage)
        return runOnImage(path, settings, programFolder, host, out);
    return runOnFolder(path, settings, programFolder, host, out);
}

int runAlbum(const QString &argument, Settings settings, const QString &programFolder,
    JobHost &host, bool recursive, std::FILE *out)
{
    const QString folder = QFileInfo(stripArgumentQuotes(argument)).absoluteFilePath();
    settings.CurDir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    AlbumOptions options;
    options.recursive = recursive;
    const AlbumResult album = runJob(settings, QString(), programFolder, host,
        [&options](JobContext &job) { return makeAlbum(job, options); });
    if (!album.written)
        return 1;
    print(out, QDir::cleanPath(album.pagePath));
    return album.thumbnailsSaved() ? 0 : 1;
}

} // namespace Orvella
