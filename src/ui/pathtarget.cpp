/*
 * Turns what a user typed, pasted or dropped into an absolute path, sorts that path by what the
 * disk holds, and words the reason when the window cannot go there. pathFromText works on the text
 * alone; classifyPath looks at the file system and fills a PathTarget; pathProblem turns its kind
 * into a message. The last two need the same `allFormats`, since the advice for an unlisted file
 * depends on it.
 */
#include "ui/pathtarget.h"

#include "common/paths.h"
#include "imaging/thumbnail.h"
#include "jobs/formatnames.h"
#include "jobs/imagelist.h"
#include "jobs/jobmessages.h"
#include "ui/folderlist.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QUrl>

namespace Orvella {

QString pathFromText(const QString &text, const QString &base)
{
    QString path = text.trimmed();
    // Each kind of quote comes off at most once, double before single. The size check keeps a lone
    // quote from counting as both ends.
    for (const QChar quote : { QLatin1Char('"'), QLatin1Char('\'') }) {
        if (path.size() >= 2 && path.startsWith(quote) && path.endsWith(quote))
            path = path.mid(1, path.size() - 2);
    }
    if (path.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
        path = QUrl(path).toLocalFile();
    // Only the bare "~" and "~/" are expanded; "~name" stays an ordinary relative name under
    // `base`.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    // Has to come before the join below, which would turn empty text into `base` itself.
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

PathTarget classifyPath(const QString &path, bool allFormats)
{
    PathTarget target;
    target.path = QDir::cleanPath(path);
    const QFileInfo info(target.path);
    if (path.isEmpty())
        return target;
    if (!info.isDir() && !info.isFile()) {
        // Nothing there, or something the system names: a named pipe, a
        // device, a link round in a loop.
        const std::optional<ThumbError> problem = entryProblem(target.path);
        // NotFound leaves the default kind, Missing; any other problem means that something is
        // there, and its reason is kept for the message.
        if (problem && problem->kind != ThumbError::NotFound) {
            target.kind = PathKind::NotAFile;
            target.reason = entryReason(*problem);
        }
        return target;
    }
    if (info.isDir()) {
        target.folder = withTrailingSlash(target.path);
        target.kind
            = folderProblem(target.folder).isEmpty() ? PathKind::Folder : PathKind::Unreadable;
        return target;
    }
    const QString name = info.fileName();
    if (name.endsWith(QLatin1String(".cfp"), Qt::CaseInsensitive) && info.isFile()) {
        target.kind = PathKind::Package;
        return target;
    }
    const QString folder = withTrailingSlash(info.absolutePath());
    // The folder's own list decides, not the extension, so an Image target is one that the list
    // contains under exactly this name.
    if (listImageFiles(folder, allFormats).contains(name)) {
        target.kind = PathKind::Image;
        target.folder = folder;
        target.file = name;
        return target;
    }
    target.kind = PathKind::NotListed;
    return target;
}

QString pathProblem(const PathTarget &target, bool allFormats)
{
    switch (target.kind) {
    case PathKind::Folder:
    case PathKind::Image:
        return {};
    case PathKind::Missing:
        return QObject::tr("Nothing is found at this path:\r%1\rCheck its spelling, or choose the "
                           "folder with File, Open Folder.")
            .arg(target.path);
    // `reason` is filled for NotAFile only, so the folder is asked again here. Passing both
    // strings to one arg() keeps a "%2" inside the path from being replaced.
    case PathKind::Unreadable:
        return QObject::tr("The folder cannot be opened:\r%1\r%2")
            .arg(target.path, folderProblem(target.path));
    case PathKind::Package:
        return QObject::tr("This is a frame package:\r%1\rTo install its frames, drop it on the "
                           "Orvella window.")
            .arg(target.path);
    case PathKind::NotAFile:
        return QObject::tr("Orvella cannot open this:\r%1\r%2").arg(target.path, target.reason);
    case PathKind::NotListed:
        break;
    }
    const QString name = QFileInfo(target.path).fileName();
    // The switch is suggested only while it is off and the extension counts with it on; a name
    // starting with a dot gets the general message instead.
    if (!allFormats && hasImageExtension(name, true) && !name.startsWith(QLatin1Char('.'))) {
        return QObject::tr("This photo is of a kind Orvella lists only on request:\r%1\rTo "
                           "include such photos, tick \"%2\" in Tools, Thumbnail Settings.")
            .arg(target.path, allFormatsSwitchText());
    }
    return QObject::tr("Orvella cannot open this file:\r%1\rIt opens folders and the images they "
                       "list (%2), and installs frame packages (*.cfp) dropped on its window.")
        .arg(target.path, imagePatternText(allFormats));
}

} // namespace Orvella
