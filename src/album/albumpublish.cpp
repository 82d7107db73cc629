#include "album/albumpublish.h"

#include "album/albumbackground.h"
#include "album/albumfolders.h"
#include "album/albummanifest.h"
#include "album/albummodernpage.h"
#include "album/albumpage.h"
#include "album/albumphotos.h"
#include "album/albumtree.h"
#include "common/filewriting.h"
#include "common/paths.h"
#include "jobs/albummessages.h"
#include "jobs/effectchain.h"
#include "jobs/failuremessages.h"
#include "jobs/jobmessages.h"
#include "jobs/treemessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Orvella {

namespace {

// A photo as found on disk now.
struct PhotoFile
{
    qint64 bytes = 0;
    qint64 modified = 0;
    QDate modifiedDate;
};

PhotoFile photoFile(const QString &path)
{
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    return { info.size(), modified.toMSecsSinceEpoch(), modified.date() };
}

// Of images that share a thumbnail name (beach.jpg, beach.png) the last
// one has the pictures; the others are listed without.
QSet<QString> makersOfTheirNames(const QStringList &photos)
{
    QHash<QString, QString> maker;
    for (const QString &name : photos)
        maker.insert(thumbnailName(name), name);
    QSet<QString> makers;
    for (const QString &name : std::as_const(maker))
        makers.insert(name);
    return makers;
}

QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// Far above any page's size; a bound on what is read to compare it.
constexpr qint64 MaxPageBytes = 256 * 1024 * 1024;

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// The folders an album writes into, in the album folder.
QStringList albumOutputFolders()
{
    QStringList names { QStringLiteral("index") };
    for (const int factor : LargerThumbnailFactors)
        names << largerThumbnailFolder(factor);
    return names << WebImageFolder;
}

class TreePublisher
{
public:
    TreePublisher(
        JobContext &job, bool recursive, const FolderRunOptions &options, const QDateTime &compiled)
        : m_job(job)
        , m_settings(job.settings)
        , m_root(withTrailingSlash(job.settings.CurDir))
        , m_files(m_root)
        , m_recursive(recursive)
        , m_options(options)
        , m_compiled(compiled)
    { }

    AlbumTreeResult publish()
    {
        m_result.rootPage = m_root + QStringLiteral("index.html");
        if (!QFileInfo(m_root).isDir() || !m_files.isOpen()) {
            m_job.host.showMessage(MessageIcon::Critical, folderNotFoundMessage(m_root));
            m_result.failed = true;
            return m_result;
        }
        m_tree = walkAlbumTree(m_root, m_settings.allFormats, m_recursive, m_job.programFolder);
        m_modern = m_settings.albumStyle == AlbumStyle::Modern;
        m_pictures.thumbnails = m_settings;
        m_pictures.thumbnails.OutPrefix.clear();
        m_pictures.thumbnails.OutSuffix.clear();
        m_pictures.thumbnails.OutDir = QStringLiteral("\\index\\");
        m_pictures.modern = m_modern;
        m_pictures.tree = &m_files;
        m_outputsKey = m_pictures.outputsKey();

        readManifests();
        makePhotos();
        if (m_result.failed)
            return m_result;
        updateManifests();
        if (!m_result.stopped)
            writePages();
        // Only once the pages no longer show them.
        deleteLeftovers();
        forgetUnpublished();
        saveManifests();
        tellAboutTheTree();
        if (m_result.rootPageWritten && askToViewAlbum(m_job.host, m_result.rootPage))
            m_job.host.openDocument(m_result.rootPage);
        return m_result;
    }

private:
    QString folderPath(const AlbumFolder &folder) const { return m_root + folder.relative; }

    bool isFileWithDigest(const QString &relative, const QByteArray &expected) const
    {
        if (expected.isEmpty())
            return false;
        const Result<QByteArray> bytes = m_files.readFile(relative, MaxPageBytes);
        return bytes && digest(*bytes) == expected;
    }

    // Why the album of this folder cannot be published: a link (or a file)
    // where the folder or one of its own folders belongs, or a folder the
    // user may not write. Its index/ is made here when the album makes
    // pictures, as it would be for its first one.
    std::optional<Error> refusal(const QString &relative) const
    {
        const Result<FileHandle> album = m_files.openFolder(relative);
        if (!album)
            return album.error();
        for (const QString &name : albumOutputFolders()) {
            const TreeFiles::Entry entry = m_files.entry(relative + name);
            if (entry != TreeFiles::Entry::Missing && entry != TreeFiles::Entry::Folder)
                return Error { .kind = Error::LinkInTree, .path = m_root + relative + name };
        }
        auto unwritable = [&](int folderFd, const QString &path) -> std::optional<Error> {
            if (::faccessat(folderFd, ".", W_OK, AT_EACCESS) == 0)
                return std::nullopt;
            return Error { .kind = Error::WriteFailed,
                .path = path,
                .reason = QString::fromLocal8Bit(std::strerror(errno)) };
        };
        if (std::optional<Error> error
            = unwritable(album->get(), QDir::cleanPath(m_root + relative)))
            return error;
        if (m_settings.HtmlMakeThumbs != 1)
            return std::nullopt;
        const QString index = relative + QStringLiteral("index");
        const Result<FileHandle> made = m_files.makeFolder(index);
        if (!made)
            return made.error();
        return unwritable(made->get(), m_root + index);
    }

    // What killed runs left: our temporary files in the album's own folders,
    // and its page's beside it.
    void clearTemporaries(const QString &relative) const
    {
        auto clear = [&](const QString &folder, auto ours) {
            const Result<FileHandle> fd = m_files.openFolder(folder);
            const Result<QStringList> names = m_files.names(folder);
            if (!fd || !names)
                return;
            for (const QString &name : *names) {
                const QByteArray encoded = QFile::encodeName(name);
                if (isTemporaryFileName(encoded) && ours(name))
                    removeAbandonedTemporary(fd->get(), encoded);
            }
        };
        for (const QString &name : albumOutputFolders()) {
            if (m_files.entry(relative + name) == TreeFiles::Entry::Folder)
                clear(relative + name, [](const QString &) { return true; });
        }
        clear(relative,
            [](const QString &name) { return name.startsWith(QLatin1String("index.html.")); });
    }

    // The records, the photos as they are now, and which photos still have
    // every file their record lists (each output folder listed once, not
    // each file looked up: a run with nothing to do is mostly this).
    void readManifests()
    {
        for (const AlbumFolder &folder : std::as_const(m_tree.folders)) {
            const QString path = folderPath(folder);
            const std::optional<Error> refused = refusal(folder.relative);
            m_refused.append(refused.has_value());
            if (refused) {
                m_refusals << failureText(*refused);
                ++m_result.problems;
            } else {
                clearTemporaries(folder.relative);
            }
            const Result<AlbumManifest> record = refused
                ? Result<AlbumManifest>(AlbumManifest {})
                : readAlbumManifest(m_files, folder.relative);
            if (!record)
                m_recordsRefused << failureText(record.error());
            m_old.append(record ? *record : AlbumManifest {});
            QHash<QString, PhotoFile> files;
            for (const QString &name : folder.photos)
                files.insert(name, photoFile(path + name));
            m_photoFiles.append(files);
            QHash<QString, QSet<QString>> listed;
            QSet<QString> there;
            for (auto it = m_old.last().photos.cbegin(); it != m_old.last().photos.cend(); ++it) {
                const bool all = !it->files.isEmpty()
                    && std::all_of(it->files.begin(), it->files.end(), [&](const MadeFile &file) {
                           const QString sub = folderOf(file.path);
                           if (!listed.contains(sub)) {
                               const Result<QStringList> names
                                   = m_files.names(folder.relative + sub);
                               listed.insert(sub,
                                   names ? QSet<QString>(names->begin(), names->end())
                                         : QSet<QString>());
                           }
                           return listed[sub].contains(file.path.mid(sub.size() + 1));
                       });
                if (all)
                    there.insert(it.key());
            }
            m_there.append(there);
        }
    }

    // The photos whose pictures are missing or out of date, made in one run.
    void makePhotos()
    {
        if (m_settings.HtmlMakeThumbs != 1)
            return;
        QStringList work;
        for (qsizetype f = 0; f < m_tree.folders.size(); ++f) {
            const AlbumFolder &folder = m_tree.folders[f];
            const AlbumManifest &old = m_old[f];
            if (m_refused[f])
                continue;
            const QSet<QString> makers = makersOfTheirNames(folder.photos);
            QStringList shadowed;
            QStringList toMake;
            for (const QString &name : folder.photos) {
                if (!makers.contains(name)) {
                    shadowed << name;
                    continue;
                }
                const PhotoFile file = m_photoFiles[f].value(name);
                const auto made = old.photos.constFind(name);
                const bool current = old.outputsKey == m_outputsKey && made != old.photos.cend()
                    && made->isVersionOf(file.bytes, file.modified) && m_there[f].contains(name);
                if (current) {
                    ++m_result.photosKept;
                } else {
                    work << folder.relative + name;
                    toMake << name;
                }
            }
            recordIntent(f, toMake);
            if (!shadowed.isEmpty())
                m_job.host.showMessage(MessageIcon::Exclamation,
                    sharedNamesInAlbumMessage(folderPath(folder), shadowed));
        }
        if (work.isEmpty())
            return;
        m_result.photosMade = true;
        prepareEffectChain(m_pictures.thumbnails, m_job.host, m_job.run);
        Settings runSettings = m_pictures.thumbnails;
        runSettings.CurDir = m_root;
        JobContext run = jobPart(m_job, { .settings = &runSettings, .file = QString() });
        const AlbumPictures &pictures = m_pictures;
        AlbumPhotoLog &log = m_log;
        m_result.photos = runImageWork(
            run, work,
            [&pictures, &log](JobContext &photo, HeldMessagesHost &host, ImageOutcome &outcome) {
                makeAlbumPhoto(pictures, log, photo, host, outcome);
            },
            m_options);
        m_result.stopped = m_result.photos.stopped;
        m_result.failed = m_result.photos.failed;
    }

    // Before any picture of these photos is made, the record says which
    // files may appear where there are none now.
    void recordIntent(qsizetype f, const QStringList &photos)
    {
        AlbumManifest &old = m_old[f];
        const QString relative = m_tree.folders[f].relative;
        QStringList folders { QStringLiteral("index") };
        if (m_modern)
            folders = albumOutputFolders();
        const qsizetype before = old.pending.size();
        for (const QString &name : photos) {
            for (const QString &folder : std::as_const(folders)) {
                const QString path = folder + QLatin1Char('/') + thumbnailName(name);
                if (!old.pending.contains(path)
                    && m_files.entry(relative + path) == TreeFiles::Entry::Missing)
                    old.pending << path;
            }
        }
        if (old.pending.size() > before)
            writeAlbumManifest(m_files, relative, old);
    }

    // What each album folder holds now: the photos kept, those made (every
    // file written), and, for photos that could not be made, the old files
    // kept only to be deleted later (their version is not the photo's).
    void updateManifests()
    {
        for (qsizetype f = 0; f < m_tree.folders.size(); ++f) {
            const AlbumFolder &folder = m_tree.folders[f];
            const QString path = folderPath(folder);
            const AlbumManifest &old = m_old[f];
            if (m_refused[f]) {
                m_new.append(old); // nothing in it changes
                m_leftovers.append(QList<MadeFile>());
                continue;
            }
            AlbumManifest now;
            now.outputsKey = m_outputsKey;
            now.pageKey = old.pageKey;
            now.pageDigest = old.pageDigest;
            now.pageMade = old.pageMade;
            const bool making = m_settings.HtmlMakeThumbs == 1;
            for (const QString &name : folder.photos) {
                const PhotoFile file = m_photoFiles[f].value(name);
                const QString relative = folder.relative + name;
                const QList<MadeFile> files = m_log.files(relative);
                const bool madeNow = !files.isEmpty()
                    && std::all_of(files.begin(), files.end(), [&](const MadeFile &made) {
                           return m_result.photos.madeFrom.value(path + made.path) == relative;
                       });
                const auto previous = old.photos.constFind(name);
                if (madeNow) {
                    now.photos.insert(
                        name, { file.bytes, file.modified, m_log.taken(relative), files });
                    m_there[f].insert(name);
                } else if (previous != old.photos.cend()) {
                    MadePhoto kept = *previous;
                    const bool current = old.outputsKey == m_outputsKey
                        && kept.isVersionOf(file.bytes, file.modified) && m_there[f].contains(name);
                    // Not made again (it failed, or the run stopped first):
                    // its old pictures show another version of it.
                    if (making && !current)
                        kept.bytes = -1;
                    now.photos.insert(name, kept);
                }
            }
            m_new.append(now);
            m_leftovers.append(leftovers(old, now));
        }
    }

    // The files the old manifest lists that the new one does not: pictures
    // of photos that are gone, of sizes no longer made, and those an earlier
    // run could not delete yet.
    static QList<MadeFile> leftovers(const AlbumManifest &old, const AlbumManifest &now)
    {
        // (Files set out for and never claimed: see deletePending.)
        QSet<QString> kept;
        for (const MadePhoto &photo : now.photos)
            for (const MadeFile &file : photo.files)
                kept.insert(file.path);
        QList<MadeFile> files;
        auto add = [&](const MadeFile &file) {
            if (!kept.contains(file.path)) {
                kept.insert(file.path);
                files.append(file);
            }
        };
        for (const MadePhoto &photo : old.photos)
            std::for_each(photo.files.begin(), photo.files.end(), add);
        std::for_each(old.leftovers.begin(), old.leftovers.end(), add);
        return files;
    }

    // Leftovers go once no page shows them any more: where the page was not
    // written (a stopped run, a failure), the record keeps them for the next
    // run.
    void deleteLeftovers()
    {
        for (qsizetype f = 0; f < m_new.size(); ++f) {
            if (m_refused[f])
                continue;
            if (m_result.stopped || !m_pageCurrent.value(f))
                m_new[f].leftovers = m_leftovers[f];
            else
                deleteMadeFiles(m_tree.folders[f].relative, m_leftovers[f]);
            deletePending(f, m_old[f], m_new[f]);
        }
    }

    // Files a run set out to make where there was none, that no photo of
    // the new record claims: half of a photo's pictures, made before a run
    // was stopped or killed. No page shows them.
    void deletePending(qsizetype f, const AlbumManifest &old, const AlbumManifest &now)
    {
        QSet<QString> claimed;
        for (const MadePhoto &photo : now.photos)
            for (const MadeFile &file : photo.files)
                claimed.insert(file.path);
        for (const MadeFile &file : now.leftovers)
            claimed.insert(file.path);
        const QString relative = m_tree.folders[f].relative;
        QSet<QString> folders;
        for (const QString &path : old.pending) {
            if (claimed.contains(path) || m_files.entry(relative + path) != TreeFiles::Entry::File)
                continue;
            folders.insert(folderOf(path));
            if (m_files.removeFile(relative + path))
                ++m_result.filesDeleted;
        }
        for (const QString &folder : std::as_const(folders)) {
            if (folder != QLatin1String("index"))
                m_files.removeEmptyFolder(relative + folder);
        }
    }

    void deleteMadeFiles(const QString &relative, const QList<MadeFile> &files)
    {
        QSet<QString> folders;
        for (const MadeFile &file : files) {
            folders.insert(folderOf(file.path));
            deleteMadeFile(relative + file.path, file.digest, file.bytes);
        }
        // Folders of ours that are left empty go too (one holding anything
        // else stays).
        for (const QString &folder : std::as_const(folders)) {
            if (folder != QLatin1String("index") && isAlbumOutputFolder(folder))
                m_files.removeEmptyFolder(relative + folder);
        }
    }

    // Deletes the file only when it is still what the program wrote there:
    // its length and digest as recorded. Any other file, or a link, in its
    // place is the user's and is left alone (and said).
    void deleteMadeFile(const QString &relative, const QByteArray &expected, qint64 bytes)
    {
        const TreeFiles::Entry entry = m_files.entry(relative);
        if (entry == TreeFiles::Entry::Missing)
            return;
        const Result<QByteArray> now = entry == TreeFiles::Entry::File
            ? m_files.readFile(relative, bytes < 0 ? MaxPageBytes : bytes)
            : Result<QByteArray>(Error { .kind = Error::LinkInTree });
        if (!now || (bytes >= 0 && now->size() != bytes) || digest(*now) != expected) {
            m_leftAlone << m_root + relative;
            return;
        }
        const Result<void> removed = m_files.removeFile(relative);
        if (removed)
            ++m_result.filesDeleted;
        else
            m_notDeleted << m_root + relative;
    }

    // The picture of the photo the page shows: the thumbnail and its
    // larger sizes when they are current (or, when the album makes no
    // pictures, all of one version), else the thumbnail on disk alone.
    AlbumImage albumImage(qsizetype f, const QString &name, const QSet<QString> &makers) const
    {
        const AlbumFolder &folder = m_tree.folders[f];
        const PhotoFile file = m_photoFiles[f].value(name);
        AlbumImage image { name, file.bytes, file.modifiedDate };
        image.hasThumbnail = false;
        if (!makers.contains(name) || m_refused[f])
            return image;
        const auto made = m_new[f].photos.constFind(name);
        const bool usable
            = made != m_new[f].photos.cend() && made->bytes >= 0 && m_there[f].contains(name);
        // When the album makes no pictures, index/ may hold a thumbnail made
        // since by a thumbnail run of another version of the photo: then it
        // is shown alone, never beside larger ones of the old version.
        const bool replaced = usable && m_settings.HtmlMakeThumbs != 1
            && std::any_of(made->files.begin(), made->files.end(), [&](const MadeFile &file) {
                   return file.role == MadeFile::Thumbnail && !file.digest.isEmpty()
                       && !isFileWithDigest(folder.relative + file.path, file.digest);
               });
        if (usable && !replaced) {
            image.taken = made->taken;
            for (const MadeFile &picture : made->files) {
                const ImageRendition rendition { folderOf(picture.path), picture.size };
                if (picture.role == MadeFile::Thumbnail) {
                    image.thumbnail = picture.size;
                    image.hasThumbnail = true;
                } else if (picture.role == MadeFile::LargerThumbnail) {
                    image.largerThumbnails.append(rendition);
                } else {
                    image.webImage = rendition;
                }
            }
            // While the thumbnails look like the photo, the browser-ready
            // photo is the thumbnail at its largest.
            const QSize largest = image.largerThumbnails.isEmpty()
                ? image.thumbnail
                : image.largerThumbnails.last().size;
            if (image.webImage.isValid() && effectsKeepThePhotosLook(m_settings)
                && image.webImage.size.width() > largest.width())
                image.largerThumbnails.append(image.webImage);
            return image;
        }
        if (m_settings.HtmlMakeThumbs == 1)
            return image;
        const QString thumbnail = QStringLiteral("index/") + thumbnailName(name);
        if (m_files.entry(folder.relative + thumbnail) == TreeFiles::Entry::File) {
            image.hasThumbnail = true;
            image.thumbnail = QImageReader(folderPath(folder) + thumbnail).size();
        }
        return image;
    }

    // The cover of a folder's album: its first photo with a thumbnail, or
    // the cover of the first album below it that has one. Addresses are
    // plain paths relative to the folder (the page encodes them).
    std::optional<SubAlbum> cover(qsizetype f) const
    {
        const AlbumFolder &folder = m_tree.folders[f];
        const QSet<QString> makers = makersOfTheirNames(folder.photos);
        for (const QString &name : folder.photos) {
            const AlbumImage image = albumImage(f, name, makers);
            if (!image.hasThumbnail)
                continue;
            SubAlbum found;
            found.coverAddress = QStringLiteral("index/") + thumbnailName(name);
            found.coverSize = image.thumbnail;
            found.largerCovers = image.largerThumbnails;
            return found;
        }
        for (const int child : folder.children) {
            if (std::optional<SubAlbum> found = cover(child)) {
                const QString below = m_tree.folders[child].name + QLatin1Char('/');
                found->coverAddress.prepend(below);
                for (ImageRendition &larger : found->largerCovers)
                    larger.folder.prepend(below);
                return found;
            }
        }
        return std::nullopt;
    }

    QString titleOf(qsizetype f) const
    {
        if (f == 0 && m_settings.HtmlTitleMode == 2)
            return m_typedTitle;
        return m_tree.folders[f].name;
    }

    void writePages()
    {
        if (m_settings.HtmlTitleMode == 2)
            m_typedTitle = askAlbumTitle(m_job.host, m_settings.HtmlTitle);
        m_pageCurrent.fill(false, m_tree.folders.size());
        for (qsizetype f = 0; f < m_tree.folders.size(); ++f) {
            if (!m_refused[f])
                writePage(f);
        }
        if (!m_notWritten.isEmpty()) {
            m_job.host.showMessage(MessageIcon::Critical,
                albumNotWrittenMessage(m_notWritten.join(QLatin1Char('\r'))));
        }
    }

    void writePage(qsizetype f)
    {
        const AlbumFolder &folder = m_tree.folders[f];
        const QString path = folderPath(folder);
        ++m_result.albums;
        const QString background = f == 0 || !m_background.isEmpty()
            ? placeBackground(m_settings, m_job.programFolder, path, m_job.host)
            : QString();
        if (f == 0)
            m_background = background;

        const QSet<QString> makers = makersOfTheirNames(folder.photos);
        QList<AlbumImage> images;
        QStringList stale;
        for (const QString &name : folder.photos) {
            images.append(albumImage(f, name, makers));
            // A thumbnail of its name left from before, for a photo that
            // now fails: not shown, and not ours to remove.
            if (!images.last().hasThumbnail && makers.contains(name)
                && m_settings.HtmlMakeThumbs == 1
                && m_files.entry(folder.relative + QStringLiteral("index/") + thumbnailName(name))
                    == TreeFiles::Entry::File)
                stale << name;
        }
        if (!stale.isEmpty())
            m_job.host.showMessage(MessageIcon::Information,
                staleThumbnailsMessage(path + QStringLiteral("index/"), stale));
        // Up from the root to the folder's parent, each address relative to
        // this page.
        QList<TrailStep> trail;
        const int depth = int(folder.relative.count(QLatin1Char('/')));
        QList<qsizetype> ancestors;
        for (int a = folder.parent; a >= 0; a = m_tree.folders[a].parent)
            ancestors.prepend(a);
        for (const qsizetype a : std::as_const(ancestors)) {
            const int up = depth - int(m_tree.folders[a].relative.count(QLatin1Char('/')));
            trail.append(
                { titleOf(a), QStringLiteral("../").repeated(up) + QStringLiteral("index.html") });
        }
        QList<SubAlbum> below;
        for (const int child : folder.children) {
            if (m_refused[child])
                continue; // no page to lead to
            const AlbumFolder &sub = m_tree.folders[child];
            SubAlbum album { sub.name, sub.name + QStringLiteral("/index.html"), sub.photosBelow,
                {}, {} };
            if (std::optional<SubAlbum> found = cover(child)) {
                album.coverAddress = sub.name + QLatin1Char('/') + found->coverAddress;
                album.coverSize = found->coverSize;
                for (ImageRendition larger : found->largerCovers) {
                    larger.folder.prepend(sub.name + QLatin1Char('/'));
                    album.largerCovers.append(larger);
                }
            }
            below.append(album);
        }

        // A classic page cannot show the albums below it: a folder that has
        // both photos and albums below gets the modern page in any style.
        const bool modernPage = m_modern || folder.photos.isEmpty() || !folder.children.isEmpty();
        auto build = [&](const QDateTime &compiled) {
            const AlbumPageInput input { m_settings, titleOf(f), images, background, compiled,
                QLocale::system(), modernPage ? trail : QList<TrailStep>(),
                modernPage ? below : QList<SubAlbum>(), f > 0 };
            return modernPage ? buildModernAlbumPage(input).toUtf8()
                              : encodeAlbumPage(buildAlbumPage(input)) + "\r\n";
        };
        // The page without its time stamp says whether anything changed.
        const QByteArray key = digest(build(QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
        AlbumManifest &manifest = m_new[f];
        const QString page = folder.relative + QStringLiteral("index.html");
        // Unchanged, and still the page this program wrote (a single classic
        // album of the folder may have replaced it since).
        if (manifest.pageMade && manifest.pageKey == key
            && isFileWithDigest(page, manifest.pageDigest)) {
            m_pageCurrent[f] = true;
            if (f == 0)
                m_result.rootPageWritten = true;
            return;
        }
        const QByteArray text = build(m_compiled);
        const Result<void> written = m_files.writeFile(page, text);
        if (!written) {
            m_notWritten << failureText(written.error());
            ++m_result.problems;
            return;
        }
        manifest.pageKey = key;
        manifest.pageDigest = digest(text);
        manifest.pageMade = true;
        m_pageCurrent[f] = true;
        ++m_result.pagesWritten;
        if (f == 0)
            m_result.rootPageWritten = true;
    }

    void saveManifests()
    {
        QStringList failed;
        for (qsizetype f = 0; f < m_new.size(); ++f) {
            const QString relative = m_tree.folders[f].relative;
            if (m_refused[f])
                continue;
            // A folder where nothing was ever made needs no record.
            if (m_new[f].photos.isEmpty() && !m_new[f].pageMade && m_new[f].leftovers.isEmpty()
                && m_files.entry(relative + AlbumManifestName) == TreeFiles::Entry::Missing)
                continue;
            if (const Result<FileHandle> index
                = m_files.makeFolder(relative + QStringLiteral("index"));
                !index) {
                failed << failureText(index.error());
                continue;
            }
            const Result<void> written = writeAlbumManifest(m_files, relative, m_new[f]);
            if (!written)
                failed << failureText(written.error());
        }
        if (!failed.isEmpty()) {
            m_result.problems += int(failed.size());
            m_job.host.showMessage(MessageIcon::Exclamation, manifestsNotWrittenMessage(failed));
        }
        if (!m_notDeleted.isEmpty()) {
            m_result.problems += int(m_notDeleted.size());
            m_job.host.showMessage(
                MessageIcon::Exclamation, picturesNotDeletedMessage(m_notDeleted));
        }
    }

    // Folders published before that hold no photos now: what was made there
    // goes, with the record of it.
    void forgetUnpublished()
    {
        if (m_result.stopped)
            return;
        for (const QString &relative : std::as_const(m_tree.unpublished)) {
            if (m_files.entry(relative + AlbumManifestName) == TreeFiles::Entry::Missing)
                continue;
            const Result<AlbumManifest> old = readAlbumManifest(m_files, relative);
            if (!old) {
                m_refusals << failureText(old.error());
                continue;
            }
            clearTemporaries(relative);
            QList<MadeFile> files = old->leftovers;
            for (const MadePhoto &photo : old->photos)
                files += photo.files;
            deleteMadeFiles(relative, files);
            for (const QString &path : old->pending) {
                if (m_files.entry(relative + path) == TreeFiles::Entry::File
                    && m_files.removeFile(relative + path))
                    ++m_result.filesDeleted;
            }
            if (old->pageMade)
                deleteMadeFile(relative + QStringLiteral("index.html"), old->pageDigest, -1);
            m_files.removeFile(relative + AlbumManifestName);
            m_files.removeEmptyFolder(relative + QStringLiteral("index"));
        }
    }

    // What the walk and the checks found about the tree itself.
    void tellAboutTheTree()
    {
        if (!m_tree.unreadable.isEmpty()) {
            QStringList reasons;
            for (const Error &error : std::as_const(m_tree.unreadable))
                reasons << failureText(error);
            m_job.host.showMessage(MessageIcon::Exclamation, foldersUnreadableMessage(reasons));
            m_result.problems += int(reasons.size());
        }
        if (!m_tree.tooDeep.isEmpty()) {
            QStringList folders;
            for (const QString &relative : std::as_const(m_tree.tooDeep))
                folders << m_root + relative;
            m_job.host.showMessage(
                MessageIcon::Exclamation, foldersTooDeepMessage(MaxAlbumTreeDepth, folders));
            m_result.problems += int(folders.size());
        }
        if (!m_tree.programFolderLeftOut.isEmpty()) {
            m_job.host.showMessage(MessageIcon::Information,
                programFolderLeftOutMessage(QDir::cleanPath(m_tree.programFolderLeftOut)));
        }
        if (!m_refusals.isEmpty())
            m_job.host.showMessage(MessageIcon::Exclamation, albumsRefusedMessage(m_refusals));
        if (!m_recordsRefused.isEmpty())
            m_job.host.showMessage(
                MessageIcon::Exclamation, recordsRefusedMessage(m_recordsRefused));
        if (!m_leftAlone.isEmpty())
            m_job.host.showMessage(MessageIcon::Information, filesLeftAloneMessage(m_leftAlone));
    }

    JobContext &m_job;
    const Settings &m_settings;
    const QString m_root;
    const TreeFiles m_files; // everything below the root goes through it
    const bool m_recursive;
    const FolderRunOptions m_options;
    const QDateTime m_compiled;
    AlbumTree m_tree;
    bool m_modern = false;
    AlbumPictures m_pictures;
    QString m_outputsKey;
    QList<AlbumManifest> m_old;
    QList<AlbumManifest> m_new;
    QList<QHash<QString, PhotoFile>> m_photoFiles;
    QList<QSet<QString>> m_there; // photos with every recorded file on disk
    AlbumPhotoLog m_log;
    QString m_typedTitle;
    QString m_background;
    QStringList m_notWritten;
    QStringList m_notDeleted;
    QList<bool> m_refused; // per folder: its album is not published (told)
    QList<bool> m_pageCurrent; // per folder: its page is the one written now
    QList<QList<MadeFile>> m_leftovers; // per folder: made files no longer shown
    QStringList m_refusals;
    QStringList m_recordsRefused;
    QStringList m_leftAlone;
    AlbumTreeResult m_result;
};

} // namespace

bool AlbumTreeResult::complete() const
{
    return !stopped && !failed && problems == 0 && (!photosMade || photos.allSaved());
}

AlbumTreeResult publishAlbumTree(
    JobContext &job, bool recursive, const FolderRunOptions &options, const QDateTime &compiled)
{
    return TreePublisher(job, recursive, options, compiled).publish();
}

} // namespace Orvella
