#include "jobs/imagelist.h"

#include "common/nameorder.h"
#include "imaging/imageformats.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace Orvella {

namespace {

QStringList imageNames(const QString &folder, const QStringList &extensions)
{
    // QDir::Files follows links to files and leaves out hidden (dot) files.
    const QDir dir(folder);
    QStringList names;
    for (const QString &name : dir.entryList(QDir::Files)) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && extensions.contains(name.mid(dot + 1), Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

// Every name in the folder as the system holds it (bytes), but the hidden
// ones (a leading dot, "." and ".." among them); nothing when it cannot be read.
template<typename Visit> void forEachVisibleEntry(const QString &folder, Visit visit)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(
        ::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith('.'))
            visit(name);
    }
}

} // namespace

QStringList imageExtensions(bool allFormats)
{
    QStringList extensions;
    for (const ImageFormat &format : imageFormats())
        extensions << format.extensions;
    if (allFormats)
        for (const ImageFormat &format : imageFormats())
            extensions << format.extensionsOnRequest;
    return extensions;
}

bool hasImageExtension(const QString &fileName, bool allFormats)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0
        && imageExtensions(allFormats).contains(fileName.mid(dot + 1), Qt::CaseInsensitive);
}

QString imagePatternText(bool allFormats)
{
    QStringList patterns;
    for (const QString &extension : imageExtensions(allFormats))
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(QStringLiteral(", "));
}

QStringList listImageFiles(const QString &folder, bool allFormats)
{
    QStringList names = imageNames(folder, imageExtensions(allFormats));
    sortNamesIgnoringCase(names);
    return names;
}

QStringList listImageNamedEntries(const QString &folder, bool allFormats)
{
    QStringList names;
    forEachVisibleEntry(folder, [&](const QByteArray &name) {
        // Names that are no text are told by imageFilesWithUntextualNames.
        if (!isTextualName(name))
            return;
        const QString text = QFile::decodeName(name);
        if (!hasImageExtension(text, allFormats))
            return;
        // What listImageFiles takes (stat says regular file) or shows as a
        // folder stays out.
        struct stat status;
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        if (::stat(path.constData(), &status) == 0
            && (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)))
            return;
        names << text;
    });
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

QStringList imageFilesWithUntextualNames(const QString &folder, bool allFormats)
{
    QStringList names;
    forEachVisibleEntry(folder, [&](const QByteArray &name) {
        // The extension is ASCII, so the replacement characters the
        // decoding puts in place of the odd bytes do not change it.
        if (!isTextualName(name) && hasImageExtension(QFile::decodeName(name), allFormats))
            names << escapedName(name);
    });
    names.sort();
    return names;
}

int countOtherFormatImages(const QString &folder)
{
    QStringList others = imageExtensions(true);
    for (const QString &extension : imageExtensions(false))
        others.removeAll(extension);
    return int(imageNames(folder, others).size());
}

} // namespace Orvella
