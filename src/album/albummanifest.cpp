/*
 * Converts an album's record between AlbumManifest and indented JSON. Reading starts from an empty
 * manifest and fills it only once the text has been read and its version matches; each listed file
 * must then pass roleOf and isAlbumOutputPath to be kept. Writing builds the same keys again, so a
 * key renamed on one side must be renamed on the other. The finished text is compared with the
 * file on disk before anything is written.
 */
#include "album/albummanifest.h"

#include "common/filereading.h"
#include "common/filewriting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Orvella {

namespace {

// A record with another number, or with none (read as 0), counts as empty.
constexpr int ManifestVersion = 1;
// Far above any real album's; a bound on what is read.
constexpr qint64 MaxManifestBytes = 64 * 1024 * 1024;

// These words are stored in the record: if one changes, roleOf no longer knows it in older records
// and their entries are dropped.
const char *roleName(MadeFile::Role role)
{
    switch (role) {
    case MadeFile::Thumbnail:
        return "thumbnail";
    case MadeFile::LargerThumbnail:
        return "larger";
    case MadeFile::WebImage:
        return "web";
    }
    return "thumbnail";
}

// Searches through roleName, so both directions share one spelling. A new role must join this list
// too, or its files are written but lost on reading.
std::optional<MadeFile::Role> roleOf(const QString &name)
{
    for (const MadeFile::Role role :
        { MadeFile::Thumbnail, MadeFile::LargerThumbnail, MadeFile::WebImage }) {
        if (name == QLatin1String(roleName(role)))
            return role;
    }
    return std::nullopt;
}

} // namespace

bool isAlbumOutputPath(const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    // "index/beach.jpg" has two parts; "beach.jpg" has one and "/index/beach.jpg" three. A
    // backslash also separates folders on Windows, where "index/..\beach.jpg" would lead out of
    // index/ despite its two parts.
    if (parts.size() != 2 || parts[1].isEmpty() || parts[1] == QLatin1String(".")
        || parts[1] == QLatin1String("..") || parts[1].contains(QLatin1Char('\\')))
        return false;
    return parts[0] == QLatin1String("index") || parts[0].startsWith(QLatin1String("index@"));
}

AlbumManifest readAlbumManifest(const QString &albumFolder)
{
    AlbumManifest manifest;
    const Result<QByteArray> text
        = readSmallFile(albumFolder + AlbumManifestName, MaxManifestBytes);
    if (!text)
        return manifest;
    // Broken JSON gives an empty object here, which the version check then turns away.
    const QJsonObject root = QJsonDocument::fromJson(*text).object();
    if (root.value(QLatin1String("version")).toInt() != ManifestVersion)
        return manifest;
    manifest.outputsKey = root.value(QLatin1String("outputs")).toString();
    manifest.pageKey = root.value(QLatin1String("page")).toString().toLatin1();
    manifest.pageDigest = root.value(QLatin1String("pageFile")).toString().toLatin1();
    manifest.pageMade = root.value(QLatin1String("pageMade")).toBool();
    const QJsonObject photos = root.value(QLatin1String("photos")).toObject();
    for (auto it = photos.begin(); it != photos.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        MadePhoto photo;
        // A missing size becomes -1, which no real file has, so isVersionOf cannot match and the
        // photo counts as changed.
        photo.bytes = entry.value(QLatin1String("bytes")).toInteger(-1);
        photo.modified = entry.value(QLatin1String("modified")).toInteger();
        photo.taken
            = QDateTime::fromString(entry.value(QLatin1String("taken")).toString(), Qt::ISODate);
        for (const QJsonValue value : entry.value(QLatin1String("files")).toArray()) {
            const QJsonObject file = value.toObject();
            const QString path = file.value(QLatin1String("path")).toString();
            const std::optional<MadeFile::Role> role
                = roleOf(file.value(QLatin1String("role")).toString());
            // Only this entry is skipped; the photo keeps its other files.
            if (!role || !isAlbumOutputPath(path))
                continue;
            photo.files.append({ *role, path,
                QSize(file.value(QLatin1String("width")).toInt(),
                    file.value(QLatin1String("height")).toInt()),
                file.value(QLatin1String("sha1")).toString().toLatin1() });
        }
        manifest.photos.insert(it.key(), photo);
    }
    return manifest;
}

Result<void> writeAlbumManifest(const QString &albumFolder, const AlbumManifest &manifest)
{
    QJsonObject photos;
    for (auto it = manifest.photos.begin(); it != manifest.photos.end(); ++it) {
        QJsonArray files;
        for (const MadeFile &file : it->files) {
            QJsonObject entry { { QLatin1String("role"), QLatin1String(roleName(file.role)) },
                { QLatin1String("path"), file.path }, { QLatin1String("width"), file.size.width() },
                { QLatin1String("height"), file.size.height() } };
            if (!file.digest.isEmpty())
                entry.insert(QLatin1String("sha1"), QString::fromLatin1(file.digest));
            files.append(entry);
        }
        QJsonObject entry { { QLatin1String("bytes"), it->bytes },
            { QLatin1String("modified"), it->modified }, { QLatin1String("files"), files } };
        if (it->taken.isValid())
            entry.insert(QLatin1String("taken"), it->taken.toString(Qt::ISODate));
        // QJsonObject keeps its keys sorted, so the hash's changing order does not reach the text.
        // The comparison below relies on that.
        photos.insert(it.key(), entry);
    }
    const QJsonObject root { { QLatin1String("version"), ManifestVersion },
        { QLatin1String("outputs"), manifest.outputsKey },
        { QLatin1String("page"), QString::fromLatin1(manifest.pageKey) },
        { QLatin1String("pageFile"), QString::fromLatin1(manifest.pageDigest) },
        { QLatin1String("pageMade"), manifest.pageMade }, { QLatin1String("photos"), photos } };
    const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // A record that says the same is left as it is: a run that changed
    // nothing writes nothing.
    const Result<QByteArray> old = readSmallFile(albumFolder + AlbumManifestName, MaxManifestBytes);
    // An old record that cannot be read also leads to writing.
    if (old && *old == text)
        return {};
    return writeWholeFile(albumFolder + AlbumManifestName, text);
}

} // namespace Orvella
