#include "jobs/imagelist.h"

#include "common/nameorder.h"

#include <QDir>

#include <algorithm>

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

} // namespace

QStringList imageExtensions(bool allFormats)
{
    QStringList extensions { QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("gif") };
    if (allFormats)
        extensions << QStringLiteral("jpeg") << QStringLiteral("jpe") << QStringLiteral("jfif")
                   << QStringLiteral("png") << QStringLiteral("tif") << QStringLiteral("tiff")
                   << QStringLiteral("webp") << QStringLiteral("heic") << QStringLiteral("heif")
                   << QStringLiteral("avif");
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

int countOtherFormatImages(const QString &folder)
{
    QStringList others = imageExtensions(true);
    for (const QString &extension : imageExtensions(false))
        others.removeAll(extension);
    return int(imageNames(folder, others).size());
}

} // namespace Orvella
