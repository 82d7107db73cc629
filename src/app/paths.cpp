/*
 * Brings stored paths into '/' form; joinPath() builds on the other two functions.
 */
#include "app/paths.h"

namespace Orvella {

QString localPath(const QString &storedPath)
{
    QString result = storedPath;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

QString withTrailingSlash(const QString &folder)
{
    QString result = localPath(folder);
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString joinPath(const QString &folder, const QString &name)
{
    // Without this case an empty folder would become "/" and make a relative name absolute.
    if (folder.isEmpty())
        return localPath(name);
    return withTrailingSlash(folder) + localPath(name);
}

} // namespace Orvella
