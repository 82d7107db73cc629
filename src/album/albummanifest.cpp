/*
 * Turns an album's manifest into JSON and back, and decides which paths may appear in it. Reading
 * goes from the tree's file through manifestOf, which checks the version and then passes every
 * listed file through madeFileOf and every pending path through isAlbumOutputPath, dropping what
 * fails. Writing builds the same keys from the structure and compares the text with the file on
 * disk before replacing it. The two directions share no table of keys, so a key changed on one
 * side must be changed on the other.
 */
#include "album/albummanifest.h"

#include "album/albumfolders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace Orvella {

namespace {

// 2: every file with its digest and length.
constexpr int ManifestVersion = 2;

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

// Tries each role's written name, so reading and writing share one spelling. A new role must be
// added to this list as well as to roleName, or its files are dropped when the manifest is read
// back.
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

bool isAlbumOutputFolder(const QString &name)
{
    if (name == QLatin1String("index") || name == WebImageFolder)
        return true;
    // Taking a factor out of LargerThumbnailFactors also narrows this test: without 8, a recorded
    // "index@8x/beach.jpg" would be dropped on reading and so forgotten.
    return std::any_of(std::begin(LargerThumbnailFactors), std::end(LargerThumbnailFactors),
        [&](int factor) { return name == largerThumbnailFolder(factor); });
}

bool isAlbumOutputPath(const QString &relative)
{
    // "index/beach.jpg" gives two parts and passes on to the folder test. "/index/beach.jpg" and
    // "index/../beach.jpg" give three and fail, and "index/" fails on its empty second part.
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.size() != 2 || parts[1].isEmpty() || parts[1] == QLatin1String(".")
        || parts[1] == QLatin1String("..") || parts[1].contains(QLatin1Char('\\')))
        return false;
    return isAlbumOutputFolder(parts[0]);
}

namespace {

// The returned file is filled in even when a check fails, with Thumbnail standing in for an
// unknown role, so callers must look at `valid` before using it.
MadeFile madeFileOf(const QJsonObject &file, bool &valid)
{
    const QString path = file.value(QLatin1String("path")).toString();
    const std::optional<MadeFile::Role> role = roleOf(file.value(QLatin1String("role")).toString());
    const QByteArray digest = file.value(QLatin1String("sha1")).toString().toLatin1();
    const qint64 bytes = file.value(QLatin1String("bytes")).toInteger(-1);
    // A missing length was read as -1 and fails here, while an empty file's 0 passes. The digest
    // is checked only for the 40 characters of a SHA-1 in hex; missing dimensions become 0 and do
    // not reject the entry.
    valid = role && isAlbumOutputPath(path) && digest.size() == 40 && bytes >= 0;
    return { role.value_or(MadeFile::Thumbnail), path,
        QSize(file.value(QLatin1String("width")).toInt(),
            file.value(QLatin1String("height")).toInt()),
        digest, bytes };
}

QJsonObject madeFileEntry(const MadeFile &file)
{
    return { { QLatin1String("role"), QLatin1String(roleName(file.role)) },
        { QLatin1String("path"), file.path }, { QLatin1String("width"), file.size.width() },
        { QLatin1String("height"), file.size.height() },
        { QLatin1String("sha1"), QString::fromLatin1(file.digest) },
        { QLatin1String("bytes"), file.bytes } };
}

AlbumManifest manifestOf(const QByteArray &text)
{
    AlbumManifest manifest;
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    // Text that is not JSON yields an empty object, whose version reads as 0, so damaged and
    // differently versioned manifests both end here as an empty one.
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
        // With no recorded size the photo keeps -1, which no real file has, so isVersionOf cannot
        // match it.
        photo.bytes = entry.value(QLatin1String("bytes")).toInteger(-1);
        photo.modified = entry.value(QLatin1String("modified")).toInteger();
        photo.taken
            = QDateTime::fromString(entry.value(QLatin1String("taken")).toString(), Qt::ISODate);
        for (const QJsonValue value : entry.value(QLatin1String("files")).toArray()) {
            bool valid = false;
            const MadeFile file = madeFileOf(value.toObject(), valid);
            if (valid)
                photo.files.append(file);
        }
        // The photo is kept even if some or all of its files were dropped, so its list may be
        // shorter than what was written.
        manifest.photos.insert(it.key(), photo);
    }
    for (const QJsonValue value : root.value(QLatin1String("leftovers")).toArray()) {
        bool valid = false;
        const MadeFile file = madeFileOf(value.toObject(), valid);
        if (valid)
            manifest.leftovers.append(file);
    }
    // Pending files are bare paths, recorded before there is a digest or length to check, so only
    // the path rule applies.
    for (const QJsonValue value : root.value(QLatin1String("pending")).toArray()) {
        if (isAlbumOutputPath(value.toString()))
            manifest.pending.append(value.toString());
    }
    return manifest;
}

} // namespace

Result<AlbumManifest> readAlbumManifest(const TreeFiles &tree, const QString &relative)
{
    const Result<QByteArray> text
        = tree.readFile(relative + AlbumManifestName, MaxAlbumManifestBytes);
    if (text)
        return manifestOf(*text);
    const Error::Kind kind = text.error().kind;
    // These three kinds reach the caller as errors; any other failure to read, a missing file
    // included, counts as having no manifest yet.
    if (kind == Error::FileTooLarge || kind == Error::LinkInTree || kind == Error::NotRegularFile)
        return text.error();
    return AlbumManifest {};
}

AlbumManifest readAlbumManifest(const QString &albumFolder)
{
    const Result<AlbumManifest> manifest = readAlbumManifest(TreeFiles(albumFolder), QString());
    // Here a refused manifest also becomes an empty one, so this form cannot tell the caller the
    // difference.
    return manifest ? *manifest : AlbumManifest {};
}

Result<void> writeAlbumManifest(
    const TreeFiles &tree, const QString &relative, const AlbumManifest &manifest)
{
    QJsonObject photos;
    for (auto it = manifest.photos.begin(); it != manifest.photos.end(); ++it) {
        QJsonArray files;
        for (const MadeFile &file : it->files)
            files.append(madeFileEntry(file));
        QJsonObject entry { { QLatin1String("bytes"), it->bytes },
            { QLatin1String("modified"), it->modified }, { QLatin1String("files"), files } };
        if (it->taken.isValid())
            entry.insert(QLatin1String("taken"), it->taken.toString(Qt::ISODate));
        // The photos come out of a QHash in no fixed order, but QJsonObject sorts its keys, so
        // equal photos give equal text for the comparison below. Files, leftovers and pending are
        // arrays: a changed order there counts as a change.
        photos.insert(it.key(), entry);
    }
    QJsonObject root { { QLatin1String("version"), ManifestVersion },
        { QLatin1String("outputs"), manifest.outputsKey },
        { QLatin1String("page"), QString::fromLatin1(manifest.pageKey) },
        { QLatin1String("pageFile"), QString::fromLatin1(manifest.pageDigest) },
        { QLatin1String("pageMade"), manifest.pageMade }, { QLatin1String("photos"), photos } };
    if (!manifest.leftovers.isEmpty()) {
        QJsonArray leftovers;
        for (const MadeFile &file : manifest.leftovers)
            leftovers.append(madeFileEntry(file));
        root.insert(QLatin1String("leftovers"), leftovers);
    }
    if (!manifest.pending.isEmpty())
        root.insert(QLatin1String("pending"), QJsonArray::fromStringList(manifest.pending));
    const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // A record that says the same is left as it is: a run that changed
    // nothing writes nothing.
    const QString path = relative + AlbumManifestName;
    // If the old file is missing or refused, the comparison is skipped and the new text is
    // written.
    const Result<QByteArray> old = tree.readFile(path, MaxAlbumManifestBytes);
    if (old && *old == text)
        return {};
    return tree.writeFile(path, text);
}

} // namespace Orvella
