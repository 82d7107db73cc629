#include "jobs/imagelist.h"

#include "common/nameorder.h"

#include <QDir>
#include <QFile>

#include <dirent.h>

#include <algorithm>
#include <memory>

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

bool isTextualName(const QByteArray &name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

QString escapedName(const QByteArray &name)
{
    QString shown;
    qsizetype at = 0;
    while (at < name.size()) {
        // The longest run from here that is text of its own.
        qsizetype end = name.size();
        while (end > at && !isTextualName(name.mid(at, end - at)))
            --end;
        if (end > at) {
            shown += QFile::decodeName(name.mid(at, end - at));
            at = end;
        } else {
            shown += QStringLiteral("\\x") + QString::asprintf("%02X", uchar(name[at]));
            ++at;
        }
    }
    return shown;
}

QStringList imageFilesWithUntextualNames(const QString &folder)
{
    QStringList names;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(
        ::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || isTextualName(name))
            continue;
        const QByteArray lower = name.toLower();
        if (lower.endsWith(".jpg") || lower.endsWith(".bmp") || lower.endsWith(".gif"))
            names << escapedName(name);
    }
    names.sort();
    return names;
}

} // namespace Orvella
