/*
 * Converts and joins path text, and compares places on disk. isSameOrBelow() puts both sides
 * through resolvedPath(), which grows the path part by part with joinPath() and asks the file
 * system about each step.
 */
#include "common/paths.h"

#include <QFileInfo>
#include <QStringList>

namespace Orvella {

QString localPath(const QString &storedPath)
{
    QString result = storedPath;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return withTrailingSlash(folder) + name;
}

QString resolvedPath(const QString &path)
{
    // Component by component, so that ".." climbs out of where a link led,
    // as the file system itself would; a missing part is taken as written.
    const QStringList parts
        = QFileInfo(path).absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
            // "/a/b" becomes "/a"; "/a" and "/" both give "/", so climbing stops at the root.
            current = slash <= 0 ? QStringLiteral("/") : current.left(slash);
            continue;
        }
        const QString next = joinPath(current, part);
        // Empty when nothing exists there, a dangling link included; the part is then kept as
        // written.
        const QString canonical = QFileInfo(next).canonicalFilePath();
        current = canonical.isEmpty() ? next : canonical;
    }
    return current;
}

bool isSameOrBelow(const QString &path, const QString &folder)
{
    const QString inner = resolvedPath(path);
    const QString outer = resolvedPath(folder);
    // The slash keeps "/a/bc" from counting as below "/a/b".
    return inner == outer || inner.startsWith(withTrailingSlash(outer));
}

} // namespace Orvella
