/*
 * Takes the local path out of dropped data and copies a package into the program folder under a
 * free name. Neither function shows anything: an unusable drop gives an empty path, and a failed
 * copy gives an error for the caller to report.
 */
#include "ui/windowdrop.h"

#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QObject>
#include <QUrl>

namespace Orvella {

QString firstDroppedPath(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    return QDir::cleanPath(urls.first().toLocalFile());
}

Result<QString> placePackage(const QString &package, const QString &programFolder)
{
    const QFileInfo source(package);
    // Canonical paths resolve symbolic links, so a package reached through a link to the program
    // folder also counts as already there.
    if (QFileInfo(source.absolutePath()).canonicalFilePath()
        == QFileInfo(programFolder).canonicalFilePath())
        return source.absoluteFilePath();
    const QString base = source.completeBaseName();
    const QString suffix = source.suffix();
    QString target = joinPath(programFolder, source.fileName());
    // exists() follows links and is false for a dangling one, hence the separate link test. If
    // a.b.cfp is taken, the next names tried are a.b (2).cfp and a.b (3).cfp.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = joinPath(programFolder, QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix));
    // QFile::copy writes the copy aside and links it in under its name once
    // it is whole, so the installer never sees half a package.
    QFile file(package);
    // QFile::copy does not overwrite: if the name was taken since the loop, the copy fails and the
    // error is returned.
    if (!file.copy(target)) {
        return Error::message(QObject::tr("The frame package could not be copied into the program "
                                          "folder %1:\r%2")
                                  .arg(programFolder, file.errorString()));
    }
    return target;
}

} // namespace Orvella
