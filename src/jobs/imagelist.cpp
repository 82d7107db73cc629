#include "jobs/imagelist.h"

#include "common/nameorder.h"

#include <QDir>

#include <algorithm>

namespace Orvella {

bool hasImageExtension(const QString &fileName)
{
    for (const char *extension : { ".jpg", ".bmp", ".gif" }) {
        if (fileName.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QStringList listImageFiles(const QString &folder)
{
    // QDir::Files follows links to files and leaves out hidden (dot) files.
    const QDir dir(folder);
    QStringList names;
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (hasImageExtension(name))
            names << name;
    }
    sortNamesIgnoringCase(names);
    return names;
}

} // namespace Orvella
