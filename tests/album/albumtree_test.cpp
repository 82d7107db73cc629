// Publishing a folder tree: which folders become pages, how they link, what a
// re-run does again, what it deletes and what it never touches.
#include "album/album.h"
#include "album/albummanifest.h"
#include "album/albumtree.h"
#include "imaging/exiforientation.h"
#include "imaging/imageloader.h"
#include "jobs/failuremessages.h"
#include "jobs/treemessages.h"
#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// One fixed compile time for each publish(), so that two runs cannot differ just because the clock
// moved on. The fresh-copy test also uses it as the modification time of the photos.
const QDateTime Compiled(QDate(2026, 12, 15), QTime(9, 30));

class TreeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(program());
        // 2024/ holds no photos itself; 2025/ holds one and an album below.
        photo(QStringLiteral("2024/summer/a.jpg"), Qt::red);
        photo(QStringLiteral("2024/summer/b.jpg"), Qt::green);
        photo(QStringLiteral("2024/winter/c.jpg"), Qt::blue);
        photo(QStringLiteral("2025/d.jpg"), Qt::yellow);
        photo(QStringLiteral("2025/wedding/e.jpg"), Qt::cyan);
        // Never albums: hidden, our own output, empty, links out and back in.
        photo(QStringLiteral(".cache/x.jpg"), Qt::black);
        photo(QStringLiteral("index@2x/y.jpg"), Qt::black);
        QDir().mkpath(root() + QStringLiteral("/empty"));
        photo(QStringLiteral("../elsewhere/z.jpg"), Qt::black);
        QFile::link(m_dir.filePath(QStringLiteral("elsewhere")), root() + QStringLiteral("/out"));
        QFile::link(root(), root() + QStringLiteral("/2024/loop"));
    }

    QString program() const { return m_dir.filePath(QStringLiteral("program")); }
    QString root() const { return m_dir.filePath(QStringLiteral("Library")); }

    // Writes a JPEG below `top`, or below the library root when `top` is empty, and makes the
    // folders it needs. An existing photo of that name is replaced, which is how a test changes
    // one.
    void photo(const QString &relative, QColor colour, const QString &top = QString())
    {
        const QString path = (top.isEmpty() ? root() : top) + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QImage image = gradientImage(640, 480);
        // fill() covers the whole gradient, which therefore only supplies an image of 640 by 480.
        // The colour is what makes the files differ from each other.
        image.fill(colour);
        writeFile(path, encodeJpeg(image));
    }

    AlbumResult publish(const QString &top = QString(), bool recursive = true,
        AlbumStyle style = AlbumStyle::Modern, bool allFormats = false)
    {
        Settings settings = defaultSettings(program(), QString());
        settings.CurDir = (top.isEmpty() ? root() : top) + QLatin1Char('/');
        settings.albumStyle = style;
        settings.allFormats = allFormats;
        if (adjust)
            adjust(settings);
        RunMemory run;
        WorkingPictures pictures;
        JobContext job { settings, QString(), pictures, host, run,
            programFolder.isEmpty() ? program() : programFolder };
        AlbumOptions options;
        options.recursive = recursive;
        options.compiled = Compiled;
        return makeAlbum(job, options);
    }

    // Every file below `top` (links not followed), with its bytes.
    static QMap<QString, QByteArray> contents(const QString &top)
    {
        // The map is sorted by relative path, so lists taken from its keys have a fixed order and
        // can be compared directly.
        QMap<QString, QByteArray> files;
        QDirIterator it(top, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Links are left out themselves, and so is whatever lies below the two links made in
            // SetUp(), so that no file is counted twice or from outside.
            if (!QFileInfo(path).isSymLink() && !path.contains(QStringLiteral("/loop/"))
                && !path.contains(QStringLiteral("/out/")))
                files.insert(QDir(top).relativeFilePath(path), readFile(path));
        }
        return files;
    }

    // Looks through the whole library, whatever folder was published, so a page in an unexpected
    // place shows up too. The order is by path: 2024/index.html comes before
    // 2024/summer/index.html, and the root's page after the years.
    QStringList pages() const
    {
        QStringList found;
        for (const QString &file : contents(root()).keys()) {
            if (file.endsWith(QStringLiteral("index.html")))
                found << file;
        }
        return found;
    }

    // The photos below `top` published afresh elsewhere make the very same
    // files as `top` holds after one more publish (but `unpublished`, files
    // of the user's the album leaves alone).
    void expectTheFilesOfAFreshRun(const QString &top, const QStringList &unpublished)
    {
        // Under the same name: the root's name is the pages' first title.
        const QString fresh = m_dir.filePath(QStringLiteral("copy/") + QDir(top).dirName());
        for (const auto &[relative, bytes] : contents(top).asKeyValueRange()) {
            if (!relative.contains(QStringLiteral("index"))
                && !relative.startsWith(QLatin1Char('.'))) {
                QDir().mkpath(QFileInfo(fresh + QLatin1Char('/') + relative).path());
                writeFile(fresh + QLatin1Char('/') + relative, bytes);
            }
        }
        // The manifests record file times, which differ between the copies.
        for (const auto &tree : { top, fresh }) {
            QDirIterator it(tree, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                if (!path.contains(QStringLiteral("index")) && file.open(QIODevice::Append)) {
                    ASSERT_TRUE(file.setFileTime(Compiled, QFileDevice::FileModificationTime));
                }
            }
        }
        ASSERT_TRUE(publish(fresh).written);
        ASSERT_TRUE(publish(top).written);
        QMap<QString, QByteArray> published = contents(top);
        for (const QString &relative : unpublished)
            published.remove(relative);
        EXPECT_EQ(published.keys(), contents(fresh).keys());
        for (const auto &[relative, bytes] : contents(fresh).asKeyValueRange())
            EXPECT_TRUE(published.value(relative) == bytes) << qPrintable(relative);
    }

    QTemporaryDir m_dir;
    RecordingHost host;
    std::function<void(Settings &)> adjust; // the settings of every publish
    QString programFolder; // where the program keeps its files, when not program()
};

QByteArray sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// The local addresses a page asks for (links, pictures, sources).
QStringList localAddresses(const QString &html)
{
    QStringList found;
    // Only attributes in double quotes are found. The pattern is static, so it is compiled once
    // for all pages.
    static const QRegularExpression attribute(QStringLiteral("(?:href|src|srcset)=\"([^\"]*)\""));
    for (auto m = attribute.globalMatch(html); m.hasNext();) {
        // A srcset lists several addresses, each with a size after a space: "a.jpg 1x, b.jpg 2x"
        // gives a.jpg and b.jpg. The other attributes go the same way and come through whole as
        // long as they hold no raw comma or space.
        for (const QString &candidate : m.next().captured(1).split(QLatin1Char(','))) {
            const QString address = candidate.trimmed().section(QLatin1Char(' '), 0, 0);
            // A colon means an address with a scheme and a leading # a place in the same page;
            // neither names a file that could be looked up.
            if (!address.isEmpty() && !address.contains(QLatin1Char(':'))
                && !address.startsWith(QLatin1Char('#')))
                found << address;
        }
    }
    return found;
}

} // namespace

TEST_F(TreeTest, EveryFolderWithPhotosBecomesAnAlbumAndTheFoldersAboveOverviewPages)
{
    const AlbumResult result = publish();

    ASSERT_TRUE(result.written) << qPrintable(host.texts().join('|'));
    EXPECT_TRUE(result.thumbnailsSaved());
    // 2025 is both kinds at once: it holds d.jpg and has the wedding album below. The links out
    // and back in, the hidden folder, index-old and the empty folder add no page.
    EXPECT_EQ(pages(),
        QStringList({ "2024/index.html", "2024/summer/index.html", "2024/winter/index.html",
            "2025/index.html", "2025/wedding/index.html", "index.html" }));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("elsewhere/index.html"))));
    EXPECT_TRUE(host.messages.isEmpty()) << qPrintable(host.texts().join('|'));

    // Every local address of every page resolves, and the pages link down
    // to their albums and up to the root.
    for (const QString &page : pages()) {
        const QString html = QString::fromUtf8(readFile(root() + QLatin1Char('/') + page));
        const QString folder = QFileInfo(root() + QLatin1Char('/') + page).path();
        // Addresses are relative to the page's own folder and percent-encoded, so they are decoded
        // before the file is looked for.
        for (const QString &address : localAddresses(html)) {
            const QString path
                = folder + QLatin1Char('/') + QUrl::fromPercentEncoding(address.toUtf8());
            EXPECT_TRUE(QFileInfo(path).isFile()) << qPrintable(page + ": " + address);
        }
    }
    const QString top = QString::fromUtf8(readFile(root() + QStringLiteral("/index.html")));
    EXPECT_TRUE(top.contains(QStringLiteral("href=\"2024/index.html\"")));
    EXPECT_TRUE(top.contains(QStringLiteral("href=\"2025/index.html\"")));
    // The cover of 2024, which holds no photo itself: the first of its first album.
    EXPECT_TRUE(top.contains(QStringLiteral("2024/summer/index")));
    const QString summer
        = QString::fromUtf8(readFile(root() + QStringLiteral("/2024/summer/index.html")));
    // From 2024/summer two steps up lead to the library's page and one step to the page of 2024.
    EXPECT_TRUE(summer.contains(QStringLiteral("href=\"../../index.html\"")));
    EXPECT_TRUE(summer.contains(QStringLiteral("href=\"../index.html\"")));
    const QString year = QString::fromUtf8(readFile(root() + QStringLiteral("/2025/index.html")));
    EXPECT_TRUE(year.contains(QStringLiteral("href=\"wedding/index.html\"")));
    EXPECT_TRUE(year.contains(QStringLiteral("d.jpg")));
}

TEST_F(TreeTest, AReRunAfterAddingChangingAndRemovingPhotosEqualsAFreshRun)
{
    ASSERT_TRUE(publish().written);
    writeFile(root() + QStringLiteral("/2024/summer/index/notes.txt"), "mine");
    photo(QStringLiteral("2024/summer/f.jpg"), Qt::magenta);
    photo(QStringLiteral("2024/summer/b.jpg"), Qt::darkGreen); // changed
    QFile::remove(root() + QStringLiteral("/2024/winter/c.jpg")); // winter is empty now
    QFile::remove(root() + QStringLiteral("/2025/d.jpg"));

    const AlbumResult again = publish();

    ASSERT_TRUE(again.written);
    EXPECT_TRUE(again.thumbnailsSaved());
    EXPECT_EQ(again.thumbnails.total, 2); // f and b; a and e were current
    EXPECT_EQ(again.tree.photosKept, 2);
    EXPECT_EQ(readFile(root() + QStringLiteral("/2024/summer/index/notes.txt")), "mine");
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/2024/winter/index.html")));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/2025/index/d.jpg")));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/2025/index@web/d.jpg")));

    expectTheFilesOfAFreshRun(
        root(), { "2024/summer/index/notes.txt", ".cache/x.jpg", "index@2x/y.jpg" });
}

TEST_F(TreeTest, ARunWithNothingChangedWritesNothing)
{
    ASSERT_TRUE(publish().written);
    const QMap<QString, QByteArray> before = contents(root());
    // Equal contents alone would not reveal a file rewritten with the same bytes, so the
    // modification times are kept as well.
    QMap<QString, QDateTime> times;
    for (const QString &relative : before.keys())
        times.insert(relative, QFileInfo(root() + QLatin1Char('/') + relative).lastModified());

    const AlbumResult again = publish();

    // `written` tells that the album stands, not that something was stored: it is true here
    // although no page was written.
    EXPECT_TRUE(again.written);
    EXPECT_FALSE(again.thumbnailsMade);
    EXPECT_EQ(again.tree.pagesWritten, 0);
    EXPECT_EQ(again.tree.photosKept, 5);
    EXPECT_EQ(contents(root()), before);
    // Not even the records: a run that changed nothing writes nothing.
    for (const QString &relative : before.keys()) {
        EXPECT_EQ(
            QFileInfo(root() + QLatin1Char('/') + relative).lastModified(), times.value(relative))
            << qPrintable(relative);
    }
}

TEST_F(TreeTest, AManifestCanDeleteOnlyWhatTheAlbumMadeInItsOwnFolders)
{
    ASSERT_TRUE(publish().written);
    const QString album = root() + QStringLiteral("/2025/");
    writeFile(album + QStringLiteral("victim.txt"), "keep");
    writeFile(m_dir.filePath(QStringLiteral("outside.txt")), "keep");
    const QByteArray gone = "made for a photo now gone";
    writeFile(album + QStringLiteral("index@web/gone.jpg"), gone);
    // A record that names files outside the album's own folders, each
    // with the digest and length of what is there.
    QByteArray entries;
    for (const char *path : { "index@web/gone.jpg", "../victim.txt", "victim.txt",
             "index/../../../outside.txt", "/etc/hostname" }) {
        const QByteArray bytes
            = readFile(path[0] == '/' ? QString::fromLatin1(path)
                                      : QDir::cleanPath(album + QLatin1String(path)));
        entries += "{\"role\": \"web\", \"path\": \"" + QByteArray(path) + "\", \"sha1\": \""
            + sha1(bytes) + "\", \"bytes\": " + QByteArray::number(bytes.size()) + "},";
    }
    entries.chop(1);
    QByteArray manifest = readFile(album + AlbumManifestName);
    manifest.replace("\"photos\": {",
        "\"photos\": {\"gone.jpg\": {\"bytes\": 1, \"modified\": 1, \"files\": [" + entries
            + "]},");
    writeFile(album + AlbumManifestName, manifest);

    ASSERT_TRUE(publish().written);

    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("index@web/gone.jpg")));
    EXPECT_EQ(readFile(album + QStringLiteral("victim.txt")), "keep");
    EXPECT_EQ(readFile(m_dir.filePath(QStringLiteral("outside.txt"))), "keep");
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/etc/hostname")));
}

TEST_F(TreeTest, PublishedPicturesCarryNoLocationAndThePageDatesByTheCamera)
{
    const QString folder = root() + QStringLiteral("/2025/wedding/");
    // Larger than the web size, so that picture must be scaled down: 3000 by 2000 becomes 2048
    // wide and 2048 * 2000 / 3000, about 1365, high.
    QImage image = gradientImage(3000, 2000);
    writeFile(
        folder + QStringLiteral("e.jpg"), withCameraExif(encodeJpeg(image), "2024:07:01 10:20:30"));

    ASSERT_TRUE(publish().written);

    const QStringList made = QDir(folder).entryList({ QStringLiteral("index*") }, QDir::Dirs);
    EXPECT_EQ(made, QStringList({ "index", "index@2x", "index@4x", "index@8x", "index@web" }));
    for (const QString &sub : made) {
        const QByteArray jpeg = readFile(folder + sub + QStringLiteral("/e.jpg"));
        // A missing file would read as empty and pass both checks below, so the test stops here in
        // that case.
        ASSERT_FALSE(jpeg.isEmpty()) << qPrintable(sub);
        // The whole EXIF block is gone, not just the position. The time taken is therefore read
        // from the original photo and kept in the manifest, from which the last checks expect it.
        EXPECT_TRUE(jpegExifBlock(jpeg).isEmpty()) << qPrintable(sub);
        EXPECT_FALSE(jpeg.contains("GPS")) << qPrintable(sub);
    }
    const Result<Picture> web = LoadPictureFile(folder + QStringLiteral("index@web/e.jpg"));
    ASSERT_TRUE(web.ok());
    EXPECT_EQ(web->size(), QSize(2048, 1365));
    EXPECT_EQ(readAlbumManifest(folder).photos.value(QStringLiteral("e.jpg")).taken,
        QDateTime(QDate(2024, 7, 1), QTime(10, 20, 30)));
    EXPECT_TRUE(readFile(folder + QStringLiteral("index.html")).contains("2024-07-01"));
}

TEST_F(TreeTest, AStoppedRunWritesNoPageAndTheNextRunFinishesIt)
{
    // The stop is asked for before the run begins, so this is the earliest point at which a run
    // can end.
    host.requestStop();
    const AlbumResult stopped = publish();
    EXPECT_FALSE(stopped.written);
    EXPECT_TRUE(pages().isEmpty());

    // The fixture's host still carries the stop request, and publish() would hand it over again.
    // The second run therefore gets its own host and its own job.
    RecordingHost fresh;
    Settings settings = defaultSettings(program(), QString());
    settings.CurDir = root() + QLatin1Char('/');
    settings.albumStyle = AlbumStyle::Modern;
    RunMemory run;
    WorkingPictures pictures;
    JobContext job { settings, QString(), pictures, fresh, run, program() };
    AlbumOptions options;
    options.recursive = true;
    const AlbumResult finished = makeAlbum(job, options);
    EXPECT_TRUE(finished.written);
    EXPECT_TRUE(finished.thumbnailsSaved());
    EXPECT_EQ(pages().size(), 6);
}

TEST_F(TreeTest, WithoutRecursionOnlyTheFolderItselfIsPublished)
{
    const AlbumResult result = publish(root() + QStringLiteral("/2025"), false);

    ASSERT_TRUE(result.written);
    // Neither the library above nor the wedding album below gets a page, and the page that is
    // written does not mention the album.
    EXPECT_EQ(pages(), QStringList({ "2025/index.html" }));
    EXPECT_FALSE(readFile(root() + QStringLiteral("/2025/index.html")).contains("wedding"));
}

TEST_F(TreeTest, AClassicTreeKeepsClassicAlbumPagesAndAddsModernOverviews)
{
    ASSERT_TRUE(publish(QString(), true, AlbumStyle::Classic).written);

    const auto page = [&](const char *relative) {
        return readFile(root() + QLatin1Char('/') + QLatin1String(relative));
    };
    // An album with nothing below it keeps the classic page, told by its doctype. The page of 2024
    // has no photos and gets the modern one.
    EXPECT_TRUE(page("2024/summer/index.html").startsWith("<!DOCTYPE HTML PUBLIC"));
    EXPECT_TRUE(page("2024/index.html").startsWith("<!DOCTYPE html>\n")); // overview
    // Photos and an album below: a classic page could not link it.
    EXPECT_TRUE(page("2025/index.html").contains("wedding/index.html"));
    // The web-sized pictures belong to the modern style, so a classic album has no folder for
    // them.
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/2024/summer/index@web")));
}

TEST_F(TreeTest, ImagesSharingAThumbnailNameAreToldAndListedByName)
{
    const QString folder = root() + QStringLiteral("/2025/wedding/");
    // Thumbnails are stored as .jpg, so e.png and e.jpg both want the name e.jpg. The small size
    // tells later whose picture was stored, as the fixture's e.jpg is 640 by 480.
    writeFile(folder + QStringLiteral("e.png"), encodeWithQt(gradientImage(64, 48), "png"));

    ASSERT_TRUE(publish(QString(), true, AlbumStyle::Modern, true).written);

    // The whole list is compared, so exactly one message may appear. It names e.jpg, the image
    // that lost its pictures, and a carriage return separates the text from the names.
    EXPECT_EQ(host.texts(),
        QStringList({ QStringLiteral("These images of %1 share their thumbnail's name with a later "
                                     "image, which has the pictures; the album lists them by "
                                     "name:\re.jpg")
                          .arg(folder) }));
    // e.png, the later, has the pictures.
    const Result<Picture> web = LoadPictureFile(folder + QStringLiteral("index@web/e.jpg"));
    ASSERT_TRUE(web.ok());
    EXPECT_EQ(web->size(), QSize(64, 48));
}

// A link planted where a folder or file of an album belongs: nothing is
// written through it, and where a folder of the album would be reached
// through it, that album is refused (and named) while the others publish.
TEST_F(TreeTest, NothingIsWrittenThroughALinkPlantedWhereTheAlbumsFilesGo)
{
    struct Case
    {
        const char *link; // below the library
        const char *target; // below the outside folder
        bool refused; // the album of 2025 is not published
    };
    const Case cases[] = {
        { "2025/index", "", true },
        { "2025/index@2x", "", true },
        { "2025/index@web", "", true },
        { "2025/index/d.jpg", "d.jpg", false },
        { "2025/index/.orvella-album", "record", false },
        { "2025/index.html", "page", false },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const QString top = m_dir.filePath(QStringLiteral("case%1/Library").arg(++n));
        photo(QStringLiteral("2024/a.jpg"), Qt::red, top);
        photo(QStringLiteral("2025/d.jpg"), Qt::yellow, top);
        const QString outside = m_dir.filePath(QStringLiteral("case%1/outside").arg(n));
        QDir().mkpath(outside);
        for (const char *name : { "d.jpg", "record", "page" })
            writeFile(outside + QLatin1Char('/') + QLatin1String(name), "not the program's");
        const QString link = top + QLatin1Char('/') + QLatin1String(c.link);
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_TRUE(QFile::link(outside + QLatin1Char('/') + QLatin1String(c.target), link));
        host.messages.clear();

        const AlbumResult result = publish(top);

        EXPECT_EQ(contents(outside).keys(), QStringList({ "d.jpg", "page", "record" }));
        for (const QByteArray &bytes : contents(outside))
            EXPECT_EQ(bytes, "not the program's");
        EXPECT_TRUE(QFileInfo::exists(top + QStringLiteral("/2024/index/a.jpg")));
        EXPECT_TRUE(QFileInfo::exists(top + QStringLiteral("/2024/index.html")));
        EXPECT_TRUE(result.written);
        if (c.refused) {
            EXPECT_FALSE(result.thumbnailsSaved());
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_FALSE(QFileInfo::exists(top + QStringLiteral("/2025/index.html")));
            EXPECT_EQ(host.texts(),
                QStringList({ albumsRefusedMessage(
                    { failureText(Error { .kind = Error::LinkInTree, .path = link }) }) }));
        } else {
            EXPECT_TRUE(result.thumbnailsSaved()) << qPrintable(host.texts().join('|'));
            EXPECT_FALSE(QFileInfo(link).isSymLink()); // replaced by the program's own file
            EXPECT_TRUE(QFileInfo(top + QStringLiteral("/2025/index.html")).isFile());
            EXPECT_TRUE(QFileInfo(top + QStringLiteral("/2025/index/d.jpg")).isFile());
        }
    }
}

// Deleting follows the same rule: a link planted since the last run in
// place of an album's folder leads to nothing being deleted, even where
// what it points at is byte for byte what the album made.
TEST_F(TreeTest, NothingIsDeletedThroughALinkPlantedSinceTheLastRun)
{
    struct Case
    {
        const char *folder; // replaced by a link to a copy of itself
        const char *photo; // then removed from the library
    };
    const Case cases[] = {
        { "2025/index@web", "2025/d.jpg" }, { "2025/index", "2025/d.jpg" },
        { "2024/winter/index", "2024/winter/c.jpg" }, // a folder left without photos
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString top = m_dir.filePath(QStringLiteral("case%1/Library").arg(++n));
        photo(QStringLiteral("2024/winter/c.jpg"), Qt::blue, top);
        photo(QStringLiteral("2024/summer/a.jpg"), Qt::red, top);
        photo(QStringLiteral("2025/d.jpg"), Qt::yellow, top);
        ASSERT_TRUE(publish(top).written);
        const QString folder = top + QLatin1Char('/') + QLatin1String(c.folder);
        const QString outside = m_dir.filePath(QStringLiteral("case%1/outside").arg(n));
        ASSERT_TRUE(QDir().rename(folder, outside));
        ASSERT_TRUE(QFile::link(outside, folder));
        const QMap<QString, QByteArray> before = contents(outside);
        ASSERT_FALSE(before.isEmpty());
        ASSERT_TRUE(QFile::remove(top + QLatin1Char('/') + QLatin1String(c.photo)));
        host.messages.clear();

        publish(top);

        EXPECT_EQ(contents(outside), before);
        EXPECT_TRUE(QFileInfo(folder).isSymLink());
        EXPECT_EQ(host.texts().size(), 1);
        EXPECT_TRUE(host.texts().value(0).contains(folder)) << qPrintable(host.texts().join('|'));
    }
}

// Only a file that is still what the album wrote is deleted: one the user
// put in its place, one a record names that the album never wrote (a record
// copied from another tree, an entry added by hand) and anything outside the
// folders the album names stay, and the files left are named.
TEST_F(TreeTest, TheRecordDeletesOnlyFilesTheAlbumCanShowItWrote)
{
    ASSERT_TRUE(publish().written);
    const QString album = root() + QStringLiteral("/2025/");
    writeFile(album + QStringLiteral("index@web/d.jpg"), "the user's own picture");
    writeFile(album + QStringLiteral("index/mine.jpg"), "the user's");
    QDir().mkpath(album + QStringLiteral("index@mine"));
    writeFile(album + QStringLiteral("index@mine/own.txt"), "the user's");
    // The record of the same folder of another tree, where mine.jpg was a
    // photo; and an entry for own.txt with the very digest of the file.
    const auto entry = [](const char *path, const QByteArray &bytes) {
        return "{\"role\": \"web\", \"path\": \"" + QByteArray(path) + "\", \"sha1\": \""
            + sha1(bytes) + "\", \"bytes\": " + QByteArray::number(bytes.size()) + "}";
    };
    QByteArray manifest = readFile(album + AlbumManifestName);
    manifest.replace("\"photos\": {",
        "\"photos\": {\"mine.jpg\": {\"bytes\": 1, \"modified\": 1, \"files\": ["
            + entry("index/mine.jpg", "another tree's thumbnail") + ","
            + entry("index@mine/own.txt", "the user's") + "]},");
    writeFile(album + AlbumManifestName, manifest);
    ASSERT_TRUE(QFile::remove(album + QStringLiteral("d.jpg")));
    // A folder emptied of its photos whose page the user made their own.
    ASSERT_TRUE(QFile::remove(root() + QStringLiteral("/2024/winter/c.jpg")));
    const QString page = root() + QStringLiteral("/2024/winter/index.html");
    writeFile(page, "<p>the user's page</p>");

    const AlbumResult again = publish();

    EXPECT_TRUE(again.written);
    EXPECT_EQ(readFile(album + QStringLiteral("index@web/d.jpg")), "the user's own picture");
    EXPECT_EQ(readFile(album + QStringLiteral("index/mine.jpg")), "the user's");
    EXPECT_EQ(readFile(album + QStringLiteral("index@mine/own.txt")), "the user's");
    EXPECT_EQ(readFile(page), "<p>the user's page</p>");
    // What the album did make of d.jpg and of winter's photo is gone.
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("index/d.jpg")));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("index@2x/d.jpg")));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/2024/winter/index/c.jpg")));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/2024/winter/") + AlbumManifestName));
    QStringList leftAlone { album + QStringLiteral("index/mine.jpg"),
        album + QStringLiteral("index@web/d.jpg"), page };
    const QStringList texts = host.texts();
    ASSERT_EQ(texts.size(), 1) << qPrintable(texts.join('|'));
    for (const QString &path : leftAlone)
        EXPECT_TRUE(texts[0].contains(path)) << qPrintable(path);
    EXPECT_TRUE(texts[0].startsWith(filesLeftAloneMessage({})));
    EXPECT_FALSE(texts[0].contains(QStringLiteral("own.txt")));
}

// Names on disk and settings that are text become text on every page: a
// folder, photo, background or font named like markup adds none, on the
// album, classic and overview pages alike, whichever title mode.
TEST_F(TreeTest, NamesAndSettingsShapedLikeMarkupAddNoneToAnyPage)
{
    const QString folder = QStringLiteral("<img src=x onerror=alert(1)>");
    const QString photoName = QStringLiteral("\"><svg onload=alert(2)>.jpg");
    const QString background = QStringLiteral("sky\"><svg onload=alert(3)>.gif");
    photo(folder + QStringLiteral("/") + photoName, Qt::red);
    photo(QStringLiteral("2025/") + folder + QStringLiteral("/x.jpg"), Qt::red);
    QDir().mkpath(program() + QStringLiteral("/Backgrounds"));
    writeFile(program() + QStringLiteral("/Backgrounds/") + background,
        makeGif(8, 8, Qt::yellow, Qt::white, false));

    for (const AlbumStyle style : { AlbumStyle::Classic, AlbumStyle::Modern }) {
        for (const int titleMode : { 0, 2 }) {
            SCOPED_TRACE(QStringLiteral("style %1, title mode %2")
                             .arg(int(style))
                             .arg(titleMode)
                             .toStdString());
            adjust = [&](Settings &settings) {
                settings.HtmlTitleMode = qint16(titleMode);
                settings.HtmlTitle = QStringLiteral("Trip");
                settings.HtmlTitleFont = QStringLiteral("Arial\"><svg onload=alert(4)>");
                settings.HtmlBackImage = background;
                settings.HtmlAddNames = 1;
            };

            ASSERT_TRUE(publish(QString(), true, style).written)
                << qPrintable(host.texts().join('|'));

            for (const QString &page : pages()) {
                SCOPED_TRACE(page.toStdString());
                const QString html
                    = QString::fromLatin1(readFile(root() + QLatin1Char('/') + page));
                EXPECT_FALSE(html.contains(QStringLiteral("<img src=x")));
                EXPECT_FALSE(html.contains(QStringLiteral("<svg onload")));
            }
            const QString album = QString::fromUtf8(
                readFile(root() + QLatin1Char('/') + folder + QStringLiteral("/index.html")));
            EXPECT_TRUE(album.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt;")));
        }
    }
}

// A run cut short leaves nothing a fresh run would not make: our temporary
// files (and only ours) are cleared by the next run, the pictures of a
// photo that is gone stay while a page still shows them, and half of a
// photo's pictures, made before the run was stopped, go with it.
TEST_F(TreeTest, WhatARunCutShortLeftIsClearedByTheNext)
{
    ASSERT_TRUE(publish().written);
    const QString album = root() + QStringLiteral("/2025/");
    const QStringList temporaries { album + QStringLiteral("index/d.jpg.abc1234.part"),
        album + QStringLiteral("index@2x/d.jpg.0000000.part"),
        album + QStringLiteral("index/.orvella-album.zzzzzzz.part"),
        album + QStringLiteral("index.html.0a0a0a0.part") };
    for (const QString &path : temporaries)
        writeFile(path, "half written");
    writeFile(album + QStringLiteral("notes.1234567.part"), "the user's");
    ASSERT_TRUE(QFile::remove(album + QStringLiteral("d.jpg")));
    photo(QStringLiteral("2025/f.jpg"), Qt::magenta);
    // A run stopped at once: no page is written, so the old one, which
    // shows d.jpg, keeps its pictures.
    host.requestStop();

    const AlbumResult stopped = publish();

    EXPECT_FALSE(stopped.written);
    for (const QString &path : temporaries)
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
    EXPECT_EQ(readFile(album + QStringLiteral("notes.1234567.part")), "the user's");
    const QString page = QString::fromUtf8(readFile(album + QStringLiteral("index.html")));
    ASSERT_TRUE(page.contains(QStringLiteral("index@web/d.jpg")));
    for (const QString &address : localAddresses(page)) {
        if (address.startsWith(QStringLiteral("index"))) {
            EXPECT_TRUE(QFileInfo(album + QUrl::fromPercentEncoding(address.toUtf8())).isFile())
                << qPrintable(address);
        }
    }
    EXPECT_FALSE(readAlbumManifest(album).leftovers.isEmpty());
    // Half of f's pictures, as a run killed in between leaves them: the
    // record it wrote before it began says they were to be made.
    QDir().mkpath(album + QStringLiteral("index@4x"));
    writeFile(album + QStringLiteral("index@4x/f.jpg"), "made before the run was killed");
    QByteArray manifest = readFile(album + AlbumManifestName);
    manifest.replace("\"pageMade\"", "\"pending\": [\"index@4x/f.jpg\"], \"pageMade\"");
    writeFile(album + AlbumManifestName, manifest);

    RecordingHost fresh;
    Settings settings = defaultSettings(program(), QString());
    settings.CurDir = root() + QLatin1Char('/');
    RunMemory run;
    WorkingPictures pictures;
    JobContext job { settings, QString(), pictures, fresh, run, program() };
    AlbumOptions options;
    options.recursive = true;
    // The photo is gone again before the next run.
    ASSERT_TRUE(QFile::remove(album + QStringLiteral("f.jpg")));
    const AlbumResult finished = makeAlbum(job, options);

    EXPECT_TRUE(finished.thumbnailsSaved()) << qPrintable(fresh.texts().join('|'));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("index@web/d.jpg")));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("index@4x/f.jpg")));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("index@4x")));
    const AlbumManifest record = readAlbumManifest(album);
    EXPECT_TRUE(record.leftovers.isEmpty());
    EXPECT_TRUE(record.pending.isEmpty());
}

// Only the album's own folders are left out silently; a folder of the
// user's whose name merely begins with "index" is an album like any other,
// and what the walk cannot reach is named.
TEST_F(TreeTest, OnlyTheAlbumsOwnFoldersAreLeftOutWithoutAWord)
{
    photo(QStringLiteral("Index Cards/g.jpg"), Qt::red);
    photo(QStringLiteral("indexed/h.jpg"), Qt::red);
    photo(QStringLiteral("index@mine/i.jpg"), Qt::red);
    QString deep = QStringLiteral("deep");
    for (int level = 1; level < MaxAlbumTreeDepth; ++level)
        deep += QStringLiteral("/d");
    photo(deep + QStringLiteral("/last.jpg"), Qt::red); // at the limit: published
    photo(deep + QStringLiteral("/d/beyond.jpg"), Qt::red);

    const AlbumResult result = publish();

    for (const char *page :
        { "Index Cards/index.html", "indexed/index.html", "index@mine/index.html" })
        EXPECT_TRUE(QFileInfo::exists(root() + QLatin1Char('/') + QLatin1String(page))) << page;
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/index@2x/index.html")));
    EXPECT_TRUE(
        QFileInfo::exists(root() + QLatin1Char('/') + deep + QStringLiteral("/index.html")));
    EXPECT_FALSE(QFileInfo::exists(root() + QLatin1Char('/') + deep + QStringLiteral("/d/index")));
    EXPECT_EQ(host.texts(),
        QStringList({ foldersTooDeepMessage(
            MaxAlbumTreeDepth, { root() + QLatin1Char('/') + deep + QLatin1Char('/') }) }));
    EXPECT_FALSE(result.thumbnailsSaved());
}

// Run from a folder inside the library (a portable copy), the program's own
// folder holds images too, its frames: it is no album, and is said to be
// left out.
TEST_F(TreeTest, TheProgramsOwnFolderInsideTheLibraryIsLeftOut)
{
    programFolder = root() + QStringLiteral("/2025/orvella");
    photo(QStringLiteral("2025/orvella/Frames/Modern/Lace/TP.jpg"), Qt::white);

    publish();

    EXPECT_FALSE(QFileInfo::exists(programFolder + QStringLiteral("/index.html")));
    EXPECT_FALSE(QFileInfo::exists(programFolder + QStringLiteral("/Frames/Modern/Lace/index")));
    EXPECT_TRUE(QFileInfo::exists(root() + QStringLiteral("/2025/wedding/index.html")));
    EXPECT_EQ(host.texts(), QStringList({ programFolderLeftOutMessage(programFolder) }));
}

// A full disk stops a publish with its messages; once there is room, the
// next run leaves exactly what a fresh run makes (a small file system of its
// own: mounting needs root).
TEST_F(TreeTest, AfterAFullDiskTheNextRunWithRoomEqualsAFreshRun)
{
    const QString disk = m_dir.filePath(QStringLiteral("disk"));
    const SmallDisk small(disk, "2m");
    if (!small.mounted())
        GTEST_SKIP() << "a small file system needs root";
    const QString top = disk + QStringLiteral("/Library");
    for (const auto &[relative, bytes] : contents(root()).asKeyValueRange()) {
        if (!relative.startsWith(QLatin1Char('.')) && !relative.contains(QStringLiteral("index"))) {
            QDir().mkpath(QFileInfo(top + QLatin1Char('/') + relative).path());
            writeFile(top + QLatin1Char('/') + relative, bytes);
        }
    }
    // All but a little room taken.
    QFile fill(disk + QStringLiteral("/fill"));
    ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (fill.write(block) == block.size()) { }
    fill.close();
    ASSERT_TRUE(fill.resize(fill.size() - 24 * 1024));

    const AlbumResult full = publish(top);

    EXPECT_FALSE(full.thumbnailsSaved() && full.written);
    EXPECT_FALSE(host.messages.isEmpty());

    ASSERT_TRUE(fill.remove());
    expectTheFilesOfAFreshRun(top, {});
}

// A record larger than any album's is not read: it is said, and the album
// is made again with a record of its own size.
TEST_F(TreeTest, ARecordTooLargeToBeAnAlbumsIsRefusedAndRebuilt)
{
    ASSERT_TRUE(publish().written);
    const QString album = root() + QStringLiteral("/2025/");
    QByteArray padded = readFile(album + AlbumManifestName);
    padded.insert(1, QByteArray(MaxAlbumManifestBytes, ' '));
    writeFile(album + AlbumManifestName, padded);

    const AlbumResult again = publish();

    EXPECT_TRUE(again.written);
    EXPECT_EQ(host.texts(),
        QStringList({ recordsRefusedMessage({ failureText(Error { .kind = Error::FileTooLarge,
            .path = album + AlbumManifestName,
            .limit = MaxAlbumManifestBytes }) }) }));
    EXPECT_LT(QFileInfo(album + AlbumManifestName).size(), 100 * 1024);
    EXPECT_EQ(readAlbumManifest(album).photos.size(), 1);
}

// A photo whose name is as long as a file name may be gets every picture:
// the temporary files they are written through fit too.
TEST_F(TreeTest, APhotoWithTheLongestNameGetsItsPictures)
{
    const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".jpg");
    photo(QStringLiteral("2025/wedding/") + name, Qt::magenta);

    const AlbumResult result = publish();

    EXPECT_TRUE(result.thumbnailsSaved()) << qPrintable(host.texts().join('|'));
    for (const char *folder : { "index", "index@2x", "index@web" }) {
        EXPECT_TRUE(QFileInfo(root() + QStringLiteral("/2025/wedding/") + QLatin1String(folder)
            + QLatin1Char('/') + name)
                        .isFile())
            << folder;
    }
}

// The cards of a classic tree's overviews: each cover offered at least as
// wide as the widest card (the page's --tile-max, see modernalbum.css), from
// larger thumbnails made for the covers alone and kept by the records.
TEST_F(TreeTest, AClassicTreesCoversAreAsWideAsTheirCardsAndKeptAsLongAsTheyAreCovers)
{
    ASSERT_TRUE(publish(QString(), true, AlbumStyle::Classic).written);

    const auto widestCovers = [&](const QString &page) {
        const QString html = QString::fromUtf8(readFile(root() + QLatin1Char('/') + page));
        const QRegularExpressionMatch tile
            = QRegularExpression(QStringLiteral("--tile-max: (\\d+)px")).match(html);
        EXPECT_TRUE(tile.hasMatch()) << qPrintable(page);
        static const QRegularExpression cover(
            QStringLiteral("<span class=\"cover\"><img src=\"[^\"]*\" srcset=\"([^\"]*)\""));
        QList<int> widths;
        for (auto m = cover.globalMatch(html); m.hasNext();) {
            const QString folder = QFileInfo(root() + QLatin1Char('/') + page).path();
            int widest = 0;
            QString file;
            for (const QString &candidate : m.next().captured(1).split(QStringLiteral(", "))) {
                const int width = candidate.section(QLatin1Char(' '), 1).chopped(1).toInt();
                if (width > widest) {
                    widest = width;
                    file = folder + QLatin1Char('/') + candidate.section(QLatin1Char(' '), 0, 0);
                }
            }
            EXPECT_EQ(QImageReader(file).size().width(), widest) << qPrintable(file);
            EXPECT_GE(widest, tile.captured(1).toInt()) << qPrintable(page + ": " + file);
            widths << widest;
        }
        return widths;
    };
    EXPECT_EQ(widestCovers(QStringLiteral("index.html")).size(), 2); // 2024, 2025
    EXPECT_EQ(widestCovers(QStringLiteral("2024/index.html")).size(), 2); // summer, winter
    EXPECT_EQ(widestCovers(QStringLiteral("2025/index.html")).size(), 1); // wedding
    // Only the covers have them; no browser-ready photos in the classic style.
    const QMap<QString, QByteArray> before = contents(root());
    QStringList larger;
    for (const QString &file : before.keys()) {
        if (file.contains(QStringLiteral("/index@")))
            larger << file;
    }
    EXPECT_EQ(larger,
        QStringList({ "2024/summer/index@2x/a.jpg", "2024/summer/index@4x/a.jpg",
            "2024/winter/index@2x/c.jpg", "2024/winter/index@4x/c.jpg", "2025/index@2x/d.jpg",
            "2025/index@4x/d.jpg", "2025/wedding/index@2x/e.jpg", "2025/wedding/index@4x/e.jpg" }));

    // A re-run neither makes them again nor forgets them.
    const AlbumResult again = publish(QString(), true, AlbumStyle::Classic);
    EXPECT_FALSE(again.thumbnailsMade);
    EXPECT_EQ(again.tree.pagesWritten, 0);
    EXPECT_EQ(contents(root()), before);

    // A photo that comes first takes over the cover: it alone is made, and
    // the old cover's larger thumbnails go, its thumbnail stays.
    photo(QStringLiteral("2024/summer/0.jpg"), Qt::magenta);
    const AlbumResult taken = publish(QString(), true, AlbumStyle::Classic);
    ASSERT_TRUE(taken.written);
    EXPECT_EQ(taken.thumbnails.total, 1);
    const QString summer = root() + QStringLiteral("/2024/summer/");
    EXPECT_TRUE(QFileInfo::exists(summer + QStringLiteral("index@4x/0.jpg")));
    EXPECT_FALSE(QFileInfo::exists(summer + QStringLiteral("index@4x/a.jpg")));
    EXPECT_TRUE(QFileInfo::exists(summer + QStringLiteral("index/a.jpg")));
    const MadePhoto a = readAlbumManifest(summer).photos.value(QStringLiteral("a.jpg"));
    EXPECT_FALSE(a.madeAsCover);
    EXPECT_EQ(a.files.size(), 1);
    EXPECT_EQ(widestCovers(QStringLiteral("2024/index.html")).size(), 2);
    EXPECT_TRUE(
        readFile(root() + QStringLiteral("/2024/index.html")).contains("summer/index@4x/0.jpg"));
}

// Each classic album page of a tree leads back up; without the line that
// does it, it is the page the folder's single album makes.
TEST_F(TreeTest, AClassicTreesAlbumPagesLeadUpToTheRoot)
{
    ASSERT_TRUE(publish(QString(), true, AlbumStyle::Classic).written);

    const auto page = [&](const char *relative) {
        return readFile(root() + QLatin1Char('/') + QLatin1String(relative));
    };
    for (const char *album :
        { "2024/summer/index.html", "2024/winter/index.html", "2025/wedding/index.html" }) {
        const QByteArray html = page(album);
        EXPECT_TRUE(html.startsWith("<!DOCTYPE HTML PUBLIC")) << album;
        EXPECT_TRUE(html.contains("<a href=\"../../index.html\">Library</a> &gt; <a "
                                  "href=\"../index.html\">"))
            << album;
        const QString folder = QFileInfo(root() + QLatin1Char('/') + QLatin1String(album)).path();
        for (const QString &address : localAddresses(QString::fromLatin1(html)))
            EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + address).isFile())
                << album << ": " << qPrintable(address);
    }
    const QByteArray inTree = page("2024/summer/index.html");

    // The folder alone: the same page without the trail.
    ASSERT_TRUE(
        publish(root() + QStringLiteral("/2024/summer"), false, AlbumStyle::Classic).written);
    const QByteArray single = page("2024/summer/index.html");
    const QByteArray trail = "<font face=\"Arial\" size=\"2\" color=\"#000000\"><a "
                             "href=\"../../index.html\">Library</a> &gt; <a "
                             "href=\"../index.html\">2024</a> &gt; summer</font>\r\n";
    EXPECT_FALSE(single.contains("&gt;"));
    EXPECT_EQ(QByteArray(inTree).replace(trail, ""), single);
}

// A cover's larger thumbnails stay while any overview above may still show
// them: here the root's, which could not be written.
TEST_F(TreeTest, AFormerCoverKeepsItsPicturesUntilEveryOverviewShowingItIsWritten)
{
    ASSERT_TRUE(publish(QString(), true, AlbumStyle::Classic).written);
    photo(QStringLiteral("2024/summer/0.jpg"), Qt::magenta);
    const QString rootPage = root() + QStringLiteral("/index.html");
    ASSERT_TRUE(QFile::remove(rootPage));
    ASSERT_TRUE(QDir().mkdir(rootPage)); // no page can be written there

    EXPECT_FALSE(publish(QString(), true, AlbumStyle::Classic).written);
    const QString former = root() + QStringLiteral("/2024/summer/index@4x/a.jpg");
    EXPECT_TRUE(QFileInfo::exists(former));
    const QList<MadeFile> kept
        = readAlbumManifest(root() + QStringLiteral("/2024/summer/")).leftovers;
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(),
        [](const MadeFile &file) { return file.path == QLatin1String("index@4x/a.jpg"); }));

    ASSERT_TRUE(QDir().rmdir(rootPage));
    EXPECT_TRUE(publish(QString(), true, AlbumStyle::Classic).written);
    EXPECT_FALSE(QFileInfo::exists(former));
    EXPECT_TRUE(readAlbumManifest(root() + QStringLiteral("/2024/summer/")).leftovers.isEmpty());
}

// The first photo cannot be made: the next is the cover, and it gets its
// larger thumbnails in the same publication, once.
TEST_F(TreeTest, WhenTheFirstPhotoFailsTheNextIsAClassicCoverAtTheCardsSize)
{
    writeFile(root() + QStringLiteral("/2025/wedding/0.jpg"), "not a photo");

    publish(QString(), true, AlbumStyle::Classic);

    const QString wedding = root() + QStringLiteral("/2025/wedding/");
    EXPECT_TRUE(QFileInfo::exists(wedding + QStringLiteral("index@4x/e.jpg")));
    EXPECT_TRUE(readAlbumManifest(wedding).photos.value(QStringLiteral("e.jpg")).madeAsCover);
    EXPECT_TRUE(readFile(root() + QStringLiteral("/2025/index.html"))
                    .contains("wedding/index@4x/e.jpg 480w"));
    const QMap<QString, QByteArray> before = contents(root());

    const AlbumResult again = publish(QString(), true, AlbumStyle::Classic);

    EXPECT_EQ(again.thumbnails.total, 1); // the broken one, tried again
    EXPECT_EQ(again.tree.pagesWritten, 0);
    EXPECT_EQ(contents(root()), before);
}
