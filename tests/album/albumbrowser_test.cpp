// The page for phones and tablets in a real browser (headless Chromium, when
// installed): the samples album made by the real program, looked at as a
// phone and as a desktop screen, its viewer driven by keys, taps and swipes,
// a 2,000-photo album that loads only what is near the screen, and a
// published tree (made here, every version of each thumbnail in place).
// Each suite publishes once and starts one browser, and CTest runs each
// suite in one process (tests/CMakeLists.txt), so that holds there too.
#include "album/album.h"
#include "album/albumfolders.h"
#include "album/albummodernpage.h"

#include "imaging/imageloader.h"
#include "support/fixtures.h"
#include "support/formatfixtures.h"
#include "support/headlesschromium.h"
#include "support/recordinghost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// Width and height are in CSS pixels, and pixelRatio says how many device pixels go to each. A
// screenshot of the phone is therefore 390 x 3 = 1170 by 844 x 3 = 2532 pixels.
struct Screen
{
    const char *name;
    int width;
    int height;
    double pixelRatio;
    bool mobile;
    int columns; // of the samples album at the default 4 per row
};

const Screen phone { "390x844", 390, 844, 3, true, 3 };
const Screen smallPhone { "320x640", 320, 640, 2, true, 3 };
const Screen desktop { "1920x1080", 1920, 1080, 1, false, 4 };

// What the page looks like to a test: its state as one JSON object.
const char pageState[] = R"(new Promise(done => setTimeout(() => {
  const viewer = document.getElementById('viewer');
  const links = [...document.querySelectorAll('.album a.photo')];
  const tops = links.map(a => Math.round(a.getBoundingClientRect().top));
  const active = document.activeElement;
  const small = [...document.querySelectorAll('.album a.photo, .viewer button')]
    .filter(e => e.offsetParent !== null)
    .filter(e => e.getBoundingClientRect().width < 44 || e.getBoundingClientRect().height < 44);
  done({
    sideways: document.documentElement.scrollWidth > window.innerWidth,
    columns: tops.filter(t => t === tops[0]).length,
    onFirstScreen: links.filter(a => a.getBoundingClientRect().top < window.innerHeight).length,
    shownThumbnails: links.filter(a => a.firstChild.complete && a.firstChild.naturalWidth > 0).length,
    largeThumbnails: links.filter(a => !a.firstChild.currentSrc.includes('/index/')).length,
    viewerOpen: !viewer.hidden,
    position: viewer.querySelector('.position').textContent,
    caption: viewer.querySelector('.text').textContent,
    photo: decodeURIComponent(viewer.querySelector('.shown').src.split('/').pop()),
    photoShown: viewer.querySelector('.shown').complete && viewer.querySelector('.shown').naturalWidth > 0,
    hash: decodeURIComponent(location.hash),
    focusInViewer: viewer.contains(active),
    focused: (viewer.contains(active) && active.className) || active.getAttribute('href')
      || active.className || active.tagName,
    tooSmall: small.length,
  });
}, 300)))";

// The suite publishes the samples album once and starts one browser; each
// test drives a page of its own in a fresh browser context.
class ModernAlbumInBrowser : public testing::Test
{
protected:
    // Makes the album with the real program, then starts the browser. Trouble is only noted here,
    // in s_made and s_notDriven; SetUp turns the first into a failure and the second into a skip
    // for each test.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const QString program = s_dir->filePath(QStringLiteral("program"));
        QDir().mkpath(program);
        QDir().mkpath(album());
        QFile::copy(QStringLiteral(ORVELLA_EXECUTABLE), program + QStringLiteral("/orvella"));
        QFile::setPermissions(
            program + QStringLiteral("/orvella"), QFile::ExeOwner | QFile::ReadOwner);
        for (const QString &name : QDir(QStringLiteral(ORVELLA_SAMPLES)).entryList(QDir::Files)) {
            // The samples folder also holds a text file, which is not part of the album.
            if (name != QLatin1String("README.md"))
                QFile::copy(
                    QStringLiteral(ORVELLA_SAMPLES "/") + name, album() + QLatin1Char('/') + name);
        }
        QProcess orvella;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        orvella.setProcessEnvironment(environment);
        orvella.start(program + QStringLiteral("/orvella"),
            { QStringLiteral("--album"), QStringLiteral("--album-style=modern"), album() });
        orvella.waitForFinished(120000);
        s_made = orvella.exitCode() == 0;

        s_profile = new QTemporaryDir;
        // Created before the search for chromium, because each fixture binds a reference to this
        // object and TearDown calls it, even where the tests are skipped.
        s_browser = new HeadlessChromium;
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (chromium.isEmpty()) {
            s_notDriven
                = QStringLiteral("chromium is not installed: the page was checked as text only");
            return;
        }
        // The browser itself could not run here (a sandbox or display it
        // needs); that says nothing about the album.
        const QString problem = s_browser->start(chromium, s_profile->path());
        if (!problem.isEmpty())
            s_notDriven = QStringLiteral("chromium could not be driven: ") + problem;
    }
    static void TearDownTestSuite()
    {
        delete s_browser; // before its profile goes
        s_browser = nullptr;
        delete s_profile;
        s_profile = nullptr;
        delete s_dir;
        s_dir = nullptr;
        // A derived suite runs this setup again in the same process and shares these statics.
        // s_made is assigned on every setup, but s_notDriven only when something goes wrong, so an
        // old reason would make the next suite skip.
        s_notDriven.clear();
    }

    // Depends on s_dir, so it can be used only between the setup and the teardown of the suite;
    // the setup itself creates s_dir before the first call.
    static QString album() { return s_dir->filePath(QStringLiteral("Sample Photos")); }
    static QString pageUrl() { return QUrl::fromLocalFile(album() + "/index.html").toString(); }

    void SetUp() override
    {
        // Checked before the skip: an album that was not made is a failure even on a machine
        // without a browser.
        ASSERT_TRUE(s_made) << "the program did not make the samples album";
        if (!s_notDriven.isEmpty())
            GTEST_SKIP() << qPrintable(s_notDriven);
        const QString problem = m_browser.openPage();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    }
    void TearDown() override { m_browser.closePage(); }

    // The script waits 300 milliseconds before it looks, so the effect of a key or tap just sent
    // has time to show. Columns are counted as links whose top edge equals that of the first, and
    // targets under 44 pixels either way count as too small. Inside the viewer the focused element
    // is named by its class, elsewhere by its address, which is why tests compare with "close" in
    // one case and a file name in the other.
    QJsonObject state() { return m_browser.evaluate(QLatin1String(pageState)).toObject(); }

    // The middle of the first element the selector finds, in CSS pixels.
    QPointF centre(const QString &selector)
    {
        // The selector is placed between single quotes in the script, so it must not contain one
        // itself. The box is measured from the corner of the visible area: one that starts at 10
        // and is 100 wide has its middle at 60. The element must be on the screen for a click at
        // that point to reach it.
        const QJsonArray box = m_browser
                                   .evaluate(QStringLiteral("(r => [r.x + r.width / 2, r.y + "
                                                            "r.height / 2])(document."
                                                            "querySelector('%1')."
                                                            "getBoundingClientRect())")
                                                 .arg(selector))
                                   .toArray();
        // If the script fails, for example because nothing matches the selector, the array is
        // empty and both values fall back to 0.
        return { box.at(0).toDouble(), box.at(1).toDouble() };
    }

    // Every address that is not a file: one counts as outside. The album is local, so an empty
    // list shows that the page needs no server, font or script from elsewhere.
    QStringList outsideRequests() const
    {
        QStringList outside;
        for (const QString &url : m_browser.requestedUrls()) {
            if (!url.startsWith(QLatin1String("file:")))
                outside << url;
        }
        return outside;
    }

    // Static because one album and one browser serve the whole suite; inline lets them be defined
    // inside the class.
    static inline QTemporaryDir *s_dir = nullptr;
    static inline bool s_made = false;
    static inline QTemporaryDir *s_profile = nullptr;
    static inline HeadlessChromium *s_browser = nullptr;
    static inline QString s_notDriven; // why the browser cannot be driven here
    // Bound when the fixture object is constructed, so s_browser must already be set by then.
    // GoogleTest runs the suite's setup before it constructs the first fixture.
    HeadlessChromium &m_browser = *s_browser; // the suite's, on this test's page
};

} // namespace

TEST_F(ModernAlbumInBrowser, FitsEveryScreenWidthAndFetchesNothingFromOutside)
{
    for (const Screen &screen : { phone, smallPhone, desktop }) {
        ASSERT_TRUE(
            m_browser.setScreen(screen.width, screen.height, screen.pixelRatio, screen.mobile));
        // Loaded again after each change of screen, so that layout and choice of thumbnails start
        // from this screen and not from pictures fetched for the previous one.
        ASSERT_TRUE(m_browser.navigate(pageUrl()));

        const QJsonObject shown = state();

        EXPECT_FALSE(shown["sideways"].toBool()) << screen.name;
        // Counts the photos in the first row. The phones get 3 columns although the album is set
        // to 4 per row; only the desktop has room for all 4.
        EXPECT_EQ(shown["columns"].toInt(), screen.columns) << screen.name;
        EXPECT_EQ(shown["shownThumbnails"].toInt(), 6) << screen.name;
        EXPECT_EQ(shown["tooSmall"].toInt(), 0) << screen.name;
        // With more than one device pixel to a CSS pixel the plain thumbnails would look soft, so
        // all six must come from a larger version. At a ratio of 1 the choice is left open.
        if (screen.pixelRatio > 1) {
            EXPECT_EQ(shown["largeThumbnails"].toInt(), 6) << screen.name;
        }
        EXPECT_EQ(outsideRequests(), QStringList()) << screen.name;
        // For people to look at.
        const QString shot = QStringLiteral(ORVELLA_BUILD_DIR "/album-modern-%1.png")
                                 .arg(QLatin1String(screen.name));
        ASSERT_TRUE(m_browser.screenshot(shot));
        const Result<Picture> picture = LoadPictureFile(shot);
        ASSERT_TRUE(picture.ok());
        // The screenshot is in device pixels, so its size also confirms that the pixel ratio took
        // effect.
        EXPECT_EQ(picture->size(),
            QSize(int(screen.width * screen.pixelRatio), int(screen.height * screen.pixelRatio)));
    }
}

TEST_F(ModernAlbumInBrowser, TheViewerOpensMovesAndClosesByKeyboard)
{
    ASSERT_TRUE(m_browser.setScreen(desktop.width, desktop.height, 1, false));
    ASSERT_TRUE(m_browser.navigate(pageUrl()));

    ASSERT_TRUE(m_browser.pressKey(QStringLiteral("Tab"))); // the first thumbnail
    ASSERT_TRUE(m_browser.pressKey(QStringLiteral("Enter")));
    QJsonObject shown = state();

    EXPECT_TRUE(shown["viewerOpen"].toBool());
    EXPECT_EQ(shown["position"].toString(), QStringLiteral("1 / 6"));
    EXPECT_EQ(shown["caption"].toString(), QStringLiteral("BEACH"));
    EXPECT_EQ(shown["hash"].toString(), QStringLiteral("#BEACH.JPG"));
    // The viewer must take the focus when it opens, or the next Tab would move through the page
    // behind it.
    EXPECT_EQ(shown["focused"].toString(), QStringLiteral("close"));
    EXPECT_TRUE(shown["photoShown"].toBool());
    EXPECT_TRUE(m_browser.screenshot(
        QStringLiteral(ORVELLA_BUILD_DIR "/album-modern-1920x1080-viewer.png")));

    m_browser.pressKey(QStringLiteral("ArrowRight"));
    shown = state();

    EXPECT_EQ(shown["position"].toString(), QStringLiteral("2 / 6"));
    EXPECT_EQ(shown["photo"].toString(), QStringLiteral("camera-rotated.jpg"));
    EXPECT_EQ(shown["hash"].toString(), QStringLiteral("#camera-rotated.jpg"));
    // The photo after it was fetched ahead, as the browser-ready copy.
    EXPECT_EQ(m_browser.requestedUrls().filter(QStringLiteral("/index@web/flowers.jpg")).size(), 1);
    // Neither showing the neighbour nor fetching it ahead may touch the original file; that one is
    // for the download.
    EXPECT_TRUE(m_browser.requestedUrls().filter(QStringLiteral("/flowers.gif")).isEmpty());

    m_browser.pressKey(QStringLiteral("ArrowLeft"));
    m_browser.pressKey(QStringLiteral("ArrowLeft"));

    // The first press goes from photo 2 back to 1, and the second passes the beginning and goes
    // round to the last, 6.
    EXPECT_EQ(state()["position"].toString(), QStringLiteral("6 / 6"));

    // Focus goes round the viewer's controls, both ways.
    QStringList focused;
    // Focus starts on the close button, so four Tabs go through download, previous and next and
    // back to close. The two presses with the extra argument then step backwards to next and
    // previous.
    for (int i = 0; i < 4; ++i) {
        m_browser.pressKey(QStringLiteral("Tab"));
        focused << state()["focused"].toString();
    }
    m_browser.pressKey(QStringLiteral("Tab"), true);
    focused << state()["focused"].toString();
    m_browser.pressKey(QStringLiteral("Tab"), true);
    focused << state()["focused"].toString();
    // Had the focus left the viewer, the name recorded would be that of an element of the page, so
    // the exact list also shows that none of the six steps got out.
    EXPECT_EQ(
        focused, QStringList({ "download", "previous", "next", "close", "next", "previous" }));

    m_browser.pressKey(QStringLiteral("Escape"));
    shown = state();

    EXPECT_FALSE(shown["viewerOpen"].toBool());
    EXPECT_EQ(shown["hash"].toString(), QString());
    // The viewer was opened from the first photo but had moved on to the sixth, so focus must
    // return to the sixth. Outside the viewer the element is named by its address, here the link
    // of that thumbnail.
    EXPECT_EQ(shown["focused"].toString(), QStringLiteral("portrait.jpg")); // the photo last shown

    // A link to one photo opens it; Back closes it again.
    m_browser.evaluate(QStringLiteral("location.hash = '#landscape.jpg'"));
    EXPECT_EQ(state()["position"].toString(), QStringLiteral("5 / 6"));
    // Opening a photo through its address adds an entry to the browser's history, so going back
    // removes the fragment, and the viewer has to follow.
    m_browser.evaluate(QStringLiteral("history.back()"));
    EXPECT_FALSE(state()["viewerOpen"].toBool());
    EXPECT_EQ(outsideRequests(), QStringList());
}

TEST_F(ModernAlbumInBrowser, TheViewerFollowsTapsSwipesAndBackOnAPhone)
{
    ASSERT_TRUE(m_browser.setScreen(phone.width, phone.height, phone.pixelRatio, true));
    ASSERT_TRUE(m_browser.navigate(pageUrl()));

    m_browser.click(centre(QStringLiteral(".album li:nth-child(3) a")));
    QJsonObject shown = state();

    EXPECT_TRUE(shown["viewerOpen"].toBool());
    EXPECT_EQ(shown["position"].toString(), QStringLiteral("3 / 6"));
    // Checked again with the viewer open, because its buttons are hidden before and hidden
    // elements are left out of the count.
    EXPECT_EQ(shown["tooSmall"].toInt(), 0);
    const QString openedShot = QStringLiteral(ORVELLA_BUILD_DIR "/album-modern-390x844-viewer.png");
    EXPECT_TRUE(m_browser.screenshot(openedShot));

    // A finger moving left brings the next photo, 3 to 4. The slight drift of 10 pixels downwards
    // must not keep it from counting as a swipe.
    m_browser.swipe({ 300, 400 }, { 60, 410 });
    EXPECT_EQ(state()["position"].toString(), QStringLiteral("4 / 6"));
    // Also from near the edge, where the browser's own swipe back would start.
    m_browser.swipe({ 60, 400 }, { 300, 390 });
    m_browser.swipe({ 30, 500 }, { 300, 490 });
    // Both swipes to the right must have counted, from 4 to 3 and from 3 to 2; if the one starting
    // near the edge were lost, this would read 3.
    EXPECT_EQ(state()["position"].toString(), QStringLiteral("2 / 6"));
    m_browser.click(centre(QStringLiteral(".viewer .next")));
    // The fragment names the original file, even though the viewer shows the browser-ready copy of
    // it.
    EXPECT_EQ(state()["hash"].toString(), QStringLiteral("#flowers.gif"));

    // The browser's Back closes the viewer and leaves the album where it was.
    m_browser.evaluate(QStringLiteral("history.back()"));
    shown = state();
    EXPECT_FALSE(shown["viewerOpen"].toBool());
    EXPECT_EQ(shown["hash"].toString(), QString());

    // A tap on the backdrop beside the photo closes too.
    m_browser.click(centre(QStringLiteral(".album li:nth-child(1) a")));
    // Makes sure that the viewer is open before the tap; otherwise finding it closed afterwards
    // would prove nothing.
    ASSERT_TRUE(state()["viewerOpen"].toBool());
    // The point is 195 across and 30 down: in the middle of the width but above the photo, so the
    // tap lands on the backdrop and not on the picture.
    m_browser.click({ phone.width / 2.0, 30 });
    EXPECT_FALSE(state()["viewerOpen"].toBool());
    EXPECT_EQ(outsideRequests(), QStringList());
}

// 2,000 tiny photos with their thumbnails in place: the first screen asks
// for only the thumbnails near it, on a phone and on a desktop.
TEST_F(ModernAlbumInBrowser, ABigAlbumLoadsOnlyTheThumbnailsNearTheScreen)
{
    QTemporaryDir dir;
    const QString photos = dir.filePath(QStringLiteral("Big"));
    // Encoded once and written 2,000 times under different names, which keeps the setup quick.
    // Both sizes have the same shape, as two versions of one thumbnail must.
    const QByteArray small = encodeJpeg(gradientImage(120, 90), 60);
    const QByteArray large = encodeJpeg(gradientImage(240, 180), 60);
    QDir().mkpath(photos + QStringLiteral("/index"));
    QDir().mkpath(photos + QStringLiteral("/index@2x"));
    for (int i = 1; i <= 2000; ++i) {
        // The number is padded to four digits, giving "photo 0001.jpg", so that name order is also
        // number order. The space makes the page encode the addresses.
        const QString name = QStringLiteral("photo %1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        writeFile(photos + QLatin1Char('/') + name, small);
        writeFile(photos + QStringLiteral("/index/") + name, small);
        writeFile(photos + QStringLiteral("/index@2x/") + name, large);
    }
    Settings settings = defaultSettings(dir.path(), QString());
    settings.CurDir = photos + QLatin1Char('/');
    // The thumbnails are already there, so the run only has to write the page that lists them.
    settings.HtmlMakeThumbs = 0;
    settings.albumStyle = AlbumStyle::Modern;
    WorkingPictures pictures;
    RecordingHost host;
    RunMemory run;
    JobContext job { settings, QString(), pictures, host, run, dir.path() };
    ASSERT_TRUE(makeAlbum(job).written);

    for (const Screen &screen : { phone, desktop }) {
        ASSERT_TRUE(
            m_browser.setScreen(screen.width, screen.height, screen.pixelRatio, screen.mobile));
        ASSERT_TRUE(m_browser.navigate(
            QUrl::fromLocalFile(photos + QStringLiteral("/index.html")).toString()));
        const QJsonObject shown = state();
        QStringList thumbnails;
        for (const QString &url : m_browser.requestedUrls()) {
            // The slashes on both sides keep index.html and the photos themselves out of the
            // count.
            if (url.contains(QLatin1String("/index/")) || url.contains(QLatin1String("/index@2x/")))
                thumbnails << url;
        }

        EXPECT_FALSE(shown["sideways"].toBool()) << screen.name;
        // At least three full rows must be visible: 9 thumbnails on the phone and 12 on the
        // desktop. Without this a page that loads nothing would pass the upper limits below.
        EXPECT_GE(shown["shownThumbnails"].toInt(), screen.columns * 3) << screen.name;
        // Those on the screen and a screen or two ahead (how far ahead is the
        // browser's choice), never the whole album.
        EXPECT_LT(thumbnails.size(), 3.5 * shown["onFirstScreen"].toInt()) << screen.name;
        // A fixed ceiling beside the relative one, which grows with the layout: 30 photos on the
        // first screen would let 104 requests pass there.
        EXPECT_LT(thumbnails.size(), 100) << screen.name;
        // Printed so that the actual numbers can be followed from run to run. The size is cast to
        // match the format, as its own type differs between platforms.
        std::printf("%s: %lld thumbnails requested of 2000, %d on the first screen\n", screen.name,
            static_cast<long long>(thumbnails.size()), shown["onFirstScreen"].toInt());
    }
}

namespace {

// What a published tree's pages hold, as the publishing run would gather it:
// a root page with only albums below it, an album of photos with every
// version of each thumbnail in place, and an empty album.
class PublishedTreeInBrowser : public ModernAlbumInBrowser
{
protected:
    // One colour scheme for writePages: back and text go into the settings of the pages, while the
    // name appears only in failure messages.
    struct Colours
    {
        const char *name;
        RgbTriple back;
        RgbTriple text;
    };

    static QString root() { return s_tree->filePath(QStringLiteral("Tree")); }
    static QString summer() { return root() + QStringLiteral("/Summer 2024"); }
    static QString urlOf(const QString &folder)
    {
        return QUrl::fromLocalFile(folder + QStringLiteral("/index.html")).toString();
    }

    static void SetUpTestSuite()
    {
        // This function hides the one of the base class, and GoogleTest calls only this one, so
        // the base has to be called here. It starts the browser and makes the samples album, which
        // the test of all addresses visits as well.
        ModernAlbumInBrowser::SetUpTestSuite();
        s_tree = new QTemporaryDir;
        QDir().mkpath(summer());
        const QImage original = gradientImage(640, 480);
        // Deliberately no picture at all: if the viewer shows something for this photo, it can
        // only come from the browser-ready copy.
        writeFile(summer() + QStringLiteral("/phone.heic"), "not a picture a browser shows");
        // The file has to exist because the page links to it, but it gets no thumbnail in any
        // folder.
        writeFile(summer() + QStringLiteral("/broken.jpg"), "cut short");
        const struct
        {
            QString folder;
            // Folders and sizes must agree with those writePages() lists for each photo, or the
            // page would promise the browser a width that the file does not have.
            QSize size;
        } versions[] = {
            { QStringLiteral("index"), QSize(120, 90) },
            { largerThumbnailFolder(2), QSize(240, 180) },
            { largerThumbnailFolder(4), QSize(480, 360) },
            { largerThumbnailFolder(8), QSize(960, 720) },
            { WebImageFolder, QSize(2048, 1536) },
        };
        for (const QString &name : photoNames()) {
            if (name.endsWith(QLatin1String(".jpg")))
                writeFile(summer() + QLatin1Char('/') + name, encodeJpeg(original, 80));
            for (const auto &version : versions) {
                QDir().mkpath(summer() + QLatin1Char('/') + version.folder);
                // The thumbnail takes its name from thumbnailName(), not from the photo itself:
                // the copies of phone.heic are called phone.jpg.
                writeFile(summer() + QLatin1Char('/') + version.folder + QLatin1Char('/')
                        + thumbnailName(name),
                    encodeJpeg(gradientImage(version.size.width(), version.size.height()), 70));
            }
        }
        // Created before the pages are written, since one of the three goes into this folder.
        QDir().mkpath(root() + QStringLiteral("/Empty"));
        writePages({ "dark", { 30, 30, 30 }, { 235, 235, 235 } });
    }
    static void TearDownTestSuite()
    {
        delete s_tree;
        // Called by hand for the same reason as in the setup: the base version is hidden by this
        // one, and the browser and samples would otherwise stay behind.
        ModernAlbumInBrowser::TearDownTestSuite();
    }

    // Files and pages are both built from this list, so they cannot drift apart. broken.jpg is
    // missing here because it must get no thumbnails; it is added separately in both places.
    static QStringList photoNames()
    {
        return { QStringLiteral("beach 1.jpg"), QStringLiteral("beach 2.jpg"),
            QStringLiteral("beach 3.jpg"), QStringLiteral("beach 4.jpg"),
            QStringLiteral("phone.heic") };
    }

    // The three pages, in the album colours given.
    static void writePages(const Colours &colours)
    {
        Settings settings = defaultSettings(s_tree->path(), QString());
        settings.HtmlBackColor = colours.back;
        settings.HtmlTextColor = colours.text;
        settings.HtmlAddDates = 1;
        // A fixed time and locale keep the pages the same on every run and every machine.
        const QDateTime compiled(QDate(2026, 12, 14), QTime(18, 5, 9));
        const QLocale locale(QLocale::English, QLocale::UnitedStates);

        QList<AlbumImage> images;
        for (const QString &name : photoNames()) {
            AlbumImage image;
            image.name = name;
            image.bytes = 60000;
            image.modified = QDate(2000, 12, 13);
            // Sizes are stated rather than read from disk: the page is built from this description
            // alone, and the files were written to match it.
            image.thumbnail = QSize(120, 90);
            image.largerThumbnails = { { largerThumbnailFolder(2), QSize(240, 180) },
                { largerThumbnailFolder(4), QSize(480, 360) },
                { largerThumbnailFolder(8), QSize(960, 720) },
                { WebImageFolder, QSize(2048, 1536) } };
            // Listed twice for different uses: as the last of the larger versions it is one more
            // size the browser may choose for the grid, and here it is the picture the viewer
            // opens.
            image.webImage = { WebImageFolder, QSize(2048, 1536) };
            images << image;
        }
        // Only the first photo knows when it was taken. The others have just the date of their
        // file, so one page covers both ways of dating a photo.
        images[0].taken = QDateTime(QDate(2024, 7, 1), QTime(10, 20, 30));
        AlbumImage broken;
        broken.name = QStringLiteral("broken.jpg");
        broken.bytes = 9;
        broken.modified = QDate(2000, 12, 13);
        broken.hasThumbnail = false;
        // Position 4 puts it after the four beach photos and before phone.heic, which keeps the
        // list in name order. The page then has six entries, five of them with a thumbnail.
        images.insert(4, broken);
        QList<ImageRendition> covers;
        // The root page lies one folder above the album, so the folder of each version needs the
        // album's name in front: index@web becomes "Summer 2024/index@web".
        for (const ImageRendition &larger : images.first().largerThumbnails)
            covers << ImageRendition { QStringLiteral("Summer 2024/") + larger.folder,
                larger.size };
        // The way back up, shared by both pages below the root; the root page itself is given an
        // empty trail.
        const QList<TrailStep> up { { QStringLiteral("Tree"), QStringLiteral("../index.html") } };

        writeFile(root() + QStringLiteral("/index.html"),
            buildModernAlbumPage(
                { settings, QStringLiteral("Tree"), {}, QString(), compiled, locale, {},
                    { { QStringLiteral("Summer 2024"), QStringLiteral("Summer 2024/index.html"), 5,
                          QStringLiteral("Summer 2024/index/beach 1.jpg"), QSize(120, 90), covers },
                        { QStringLiteral("Empty"), QStringLiteral("Empty/index.html"), 0, QString(),
                            QSize(), {} } } })
                .toUtf8());
        writeFile(summer() + QStringLiteral("/index.html"),
            buildModernAlbumPage({ settings, QStringLiteral("Summer 2024"), images, QString(),
                                     compiled, locale, up })
                .toUtf8());
        writeFile(root() + QStringLiteral("/Empty/index.html"),
            buildModernAlbumPage(
                { settings, QStringLiteral("Empty"), {}, QString(), compiled, locale, up })
                .toUtf8());
    }

    // Every address the page names (links, pictures, every candidate of a
    // picture, what the viewer shows), made absolute.
    QStringList namedAddresses()
    {
        // Addresses are read as written in the attributes and resolved against the page, so that
        // relative ones can be checked as files. From a srcset only the first word of each
        // candidate is taken, since the width follows it. Addresses that occur more than once stay
        // in the list more than once.
        const QJsonArray all = m_browser
                                   .evaluate(QStringLiteral(R"((() => {
  const urls = [];
  const add = u => urls.push(new URL(u, document.baseURI).href);
  document.querySelectorAll('[href]').forEach(e => add(e.getAttribute('href')));
  document.querySelectorAll('[src]').forEach(e => add(e.getAttribute('src')));
  document.querySelectorAll('[data-view]').forEach(e => add(e.getAttribute('data-view')));
  document.querySelectorAll('[srcset]').forEach(e => e.getAttribute('srcset').split(', ')
    .forEach(c => add(c.split(' ')[0])));
  return urls;
})())"))
                                   .toArray();
        QStringList addresses;
        for (const QJsonValue &url : all)
            addresses << url.toString();
        return addresses;
    }

    // The local addresses of `addresses` that name no file.
    static QStringList missing(const QStringList &addresses)
    {
        QStringList gone;
        for (const QString &address : addresses) {
            const QUrl url(address);
            // Other addresses are not judged here; outsideRequests() reports those if they are
            // fetched. Fragment and query are cut off first, because "index.html#beach" names the
            // file index.html.
            if (url.isLocalFile()
                && !QFileInfo::exists(
                    url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).toLocalFile()))
                gone << address;
        }
        return gone;
    }

    // Separate from the base's folder, which holds the samples album and the program.
    static inline QTemporaryDir *s_tree = nullptr;
};

// The thumbnails once those near the screen have come: for each, its
// square's width and the width of the version the browser chose.
const char chosenThumbnails[] = R"(new Promise(done => {
  const images = [...document.querySelectorAll('.album a.photo img')];
  const report = () => done({
    grid: document.querySelector('.album').getBoundingClientRect().width,
    screen: window.innerWidth,
    thumbnails: images.map(img => {
      const chosen = (img.getAttribute('srcset') || '').split(', ').map(c => c.split(' '))
        .find(c => new URL(c[0], document.baseURI).href === img.currentSrc);
      return { tile: img.getBoundingClientRect().width, chosen: chosen ? parseInt(chosen[1]) : 0,
               source: img.currentSrc };
    }),
  });
  let waited = 0;
  const poll = () => images.every(img => img.complete && img.currentSrc) || waited > 5000
    ? report() : (waited += 50, setTimeout(poll, 50));
  poll();
}))";

// The contrast (WCAG) of each photo named without a thumbnail against what
// lies behind it, from the styles the browser computed.
const char nameContrasts[] = R"((() => {
  const parse = text => {
    const n = text.match(/[\d.]+/g).map(Number);
    return { r: n[0], g: n[1], b: n[2], a: n.length > 3 ? n[3] : 1 };
  };
  const over = (top, under) => ({
    r: top.r * top.a + under.r * (1 - top.a), g: top.g * top.a + under.g * (1 - top.a),
    b: top.b * top.a + under.b * (1 - top.a), a: 1 });
  const behind = element => {
    const layers = [];
    for (let e = element; e; e = e.parentElement) {
      const colour = parse(getComputedStyle(e).backgroundColor);
      if (colour.a > 0) layers.push(colour);
      if (colour.a >= 1) break;
    }
    return layers.reverse().reduce((under, top) => over(top, under), { r: 255, g: 255, b: 255, a: 1 });
  };
  const luminance = c => [c.r, c.g, c.b].map(v => v / 255)
    .map(v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4))
    .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
  return [...document.querySelectorAll('.nothumb')].map(name => {
    const back = behind(name);
    const text = over(parse(getComputedStyle(name).color), back);
    const [light, dark] = [luminance(text), luminance(back)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  });
})())";

} // namespace

TEST_F(PublishedTreeInBrowser, TheGridFillsTheScreenWithThumbnailsSharpEnoughForIt)
{
    for (const Screen &screen : { phone, desktop }) {
        ASSERT_TRUE(
            m_browser.setScreen(screen.width, screen.height, screen.pixelRatio, screen.mobile));
        ASSERT_TRUE(m_browser.navigate(urlOf(summer())));

        // The script checks every 50 milliseconds whether all images have come and reports after
        // about 5 seconds at the latest. The width it gives is the one the page states for the
        // file chosen, or 0 if the address matches no candidate.
        const QJsonObject shown = m_browser.evaluate(QLatin1String(chosenThumbnails)).toObject();

        const QJsonArray thumbnails = shown["thumbnails"].toArray();
        // Six photos are listed, but broken.jpg has no image element, so five remain.
        ASSERT_EQ(thumbnails.size(), 5) << screen.name;
        for (const QJsonValue &thumbnail : thumbnails) {
            const QJsonObject chosen = thumbnail.toObject();
            // A thumbnail is sharp if it has at least one pixel for each device pixel. A square
            // 120 wide on the phone covers 120 x 3 = 360, so the version 240 wide would be too
            // small and the one of 480 would do.
            EXPECT_GE(chosen["chosen"].toDouble(), screen.pixelRatio * chosen["tile"].toDouble())
                << screen.name << " " << qPrintable(chosen["source"].toString());
        }
        // On a screen 1920 wide the grid must take up at least 0.85 x 1920 = 1632 pixels. Phones
        // are left out, as their width is covered by the thumbnails checked above.
        if (!screen.mobile) {
            EXPECT_GE(shown["grid"].toDouble(), 0.85 * shown["screen"].toDouble())
                << shown["grid"].toDouble() << " of " << shown["screen"].toDouble();
        }
        ASSERT_TRUE(m_browser.screenshot(QStringLiteral(ORVELLA_BUILD_DIR "/album-tree-%1.png")
                                             .arg(QLatin1String(screen.name))));
    }
}

TEST_F(PublishedTreeInBrowser, TheViewerShowsTheWebPhotoOffersTheOriginalAndDatesInTheReadersForm)
{
    // Set before the page is loaded, because the page puts its dates into the reader's form
    // itself. Los Angeles lies behind UTC, so a plain date taken as midnight UTC would show the
    // day before.
    ASSERT_TRUE(
        m_browser.setLocale(QStringLiteral("de-DE"), QStringLiteral("America/Los_Angeles")));
    ASSERT_TRUE(m_browser.setScreen(phone.width, phone.height, phone.pixelRatio, true));
    ASSERT_TRUE(m_browser.navigate(urlOf(summer())));
    const QJsonArray dates = m_browser
                                 .evaluate(QStringLiteral("[...document.querySelectorAll('.album "
                                                          "time')].map(t => t.textContent)"))
                                 .toArray();

    // Taken on the 1st of July; the others dated by their file, on the
    // 13th of December whatever the reader's time zone.
    ASSERT_EQ(dates.size(), 6);
    EXPECT_EQ(dates.at(0).toString(), QStringLiteral("1. Juli 2024"));
    // The 12th here would mean that the file's date was shifted by the time zone. The file's date
    // is also written with a short month, unlike the date on which a photo was taken.
    EXPECT_EQ(dates.at(1).toString(), QStringLiteral("13. Dez. 2000"));

    m_browser.click(centre(QStringLiteral(".album li:nth-child(1) a")));
    // Used for two photos in turn. It waits 300 milliseconds for the viewer to settle and keeps
    // the last two parts of the picture's address, folder and file, so the result shows which
    // version is displayed.
    const char viewer[] = R"(new Promise(done => setTimeout(() => {
  const shown = document.querySelector('.viewer .shown');
  const download = document.querySelector('.viewer .download');
  done({
    shown: decodeURIComponent(shown.src.split('/').slice(-2).join('/')),
    photoShown: shown.complete && shown.naturalWidth > 0,
    caption: document.querySelector('.viewer .text').textContent,
    download: download.getAttribute('href'),
    downloads: download.hasAttribute('download'),
    label: download.getAttribute('aria-label'),
    visible: download.getBoundingClientRect().width >= 44,
  });
}, 300)))";
    QJsonObject shown = m_browser.evaluate(QLatin1String(viewer)).toObject();

    EXPECT_EQ(shown["shown"].toString(), QStringLiteral("index@web/beach 1.jpg"));
    EXPECT_TRUE(shown["photoShown"].toBool());
    EXPECT_EQ(shown["caption"].toString(), QStringLiteral("beach 1 · 1. Juli 2024"));
    // The button leads to the original beside the page and not to the copy on display. The
    // attribute is read as written, so the space is still encoded.
    EXPECT_EQ(shown["download"].toString(), QStringLiteral("beach%201.jpg"));
    EXPECT_TRUE(shown["downloads"].toBool());
    EXPECT_EQ(shown["label"].toString(), QStringLiteral("Download original"));
    EXPECT_TRUE(shown["visible"].toBool());
    EXPECT_TRUE(m_browser.screenshot(QStringLiteral(ORVELLA_BUILD_DIR "/album-tree-viewer.png")));

    // The viewer is still open here, so changing the fragment has to move it to the other photo
    // rather than open it anew.
    m_browser.evaluate(QStringLiteral("location.hash = '#phone.heic'"));
    shown = m_browser.evaluate(QLatin1String(viewer)).toObject();

    EXPECT_EQ(shown["shown"].toString(), QStringLiteral("index@web/phone.jpg"));
    // The original holds only text, so a picture that really loaded must be the JPEG copy.
    EXPECT_TRUE(shown["photoShown"].toBool());
    EXPECT_EQ(shown["caption"].toString(), QStringLiteral("phone · 13. Dez. 2000"));
    EXPECT_EQ(shown["download"].toString(), QStringLiteral("phone.heic"));
    // Neither the photo shown nor the one fetched ahead is a file browsers cannot show.
    EXPECT_EQ(m_browser.requestedUrls().filter(QStringLiteral(".heic")), QStringList());
}

TEST_F(PublishedTreeInBrowser, APhotoWithoutThumbnailIsNamedReadablyInAnyAlbumColours)
{
    for (const Colours &colours : { Colours { "dark", { 30, 30, 30 }, { 235, 235, 235 } },
             Colours { "light", { 255, 255, 255 }, { 0, 0, 0 } },
             Colours { "navy", { 0, 0, 96 }, { 255, 255, 160 } } }) {
        // Writes all three pages of the shared tree again in these colours; the thumbnails stay as
        // they are.
        writePages(colours);
        ASSERT_TRUE(m_browser.setScreen(desktop.width, desktop.height, 1, false));
        ASSERT_TRUE(m_browser.navigate(urlOf(summer())));

        // For each photo without a thumbnail the script stacks the backgrounds behind its name
        // down to the first opaque one, blends them, and compares the result with the text colour.
        // Black on white gives (1 + 0.05) / (0 + 0.05) = 21, the highest value possible.
        const QJsonArray contrasts = m_browser.evaluate(QLatin1String(nameContrasts)).toArray();

        // Only broken.jpg has no thumbnail. The count also makes sure that there is a value to
        // check at all.
        ASSERT_EQ(contrasts.size(), 1) << colours.name;
        // 4.5 to 1 is the least contrast that WCAG asks of normal text at level AA.
        EXPECT_GE(contrasts.at(0).toDouble(), 4.5) << colours.name;
    }
    // The tree is shared by the whole suite, so the pages go back to the colours its setup gave
    // them.
    writePages({ "dark", { 30, 30, 30 }, { 235, 235, 235 } });
}

TEST_F(PublishedTreeInBrowser, EveryAddressOfEveryPageNamesAFileThatIsThere)
{
    const struct
    {
        QString url;
        QString name;
        // Links that lead up to albums above this one: none at the top of the tree and one on each
        // page directly below it.
        int trailLinks;
        // Albums offered on the page itself; only the root has any, Summer 2024 and Empty.
        int cards;
    } pages[] = {
        { urlOf(root()), QStringLiteral("root"), 0, 2 },
        { urlOf(summer()), QStringLiteral("album"), 1, 0 },
        { urlOf(root() + QStringLiteral("/Empty")), QStringLiteral("empty album"), 1, 0 },
        { pageUrl(), QStringLiteral("samples album made by the program"), 0, 0 },
    };
    ASSERT_TRUE(m_browser.setScreen(phone.width, phone.height, phone.pixelRatio, true));
    for (const auto &page : pages) {
        ASSERT_TRUE(m_browser.navigate(page.url));
        const QJsonObject found
            = m_browser
                  .evaluate(QStringLiteral("({ trail: document.querySelectorAll('nav.trail "
                                           "a').length, cards: document.querySelectorAll('.albums "
                                           "a.card').length, current: document.querySelectorAll("
                                           "'nav[aria-label=\"Albums\"] [aria-current=\"page\"]')"
                                           ".length })"))
                  .toObject();

        const QStringList named = namedAddresses();

        EXPECT_EQ(found["trail"].toInt(), page.trailLinks) << qPrintable(page.name);
        // A page with a trail must mark itself as the current step exactly once; without a trail
        // there is nothing to mark.
        EXPECT_EQ(found["current"].toInt(), page.trailLinks > 0 ? 1 : 0) << qPrintable(page.name);
        EXPECT_EQ(found["cards"].toInt(), page.cards) << qPrintable(page.name);
        // Guards the next check: if the script found no addresses, the list of missing ones would
        // be empty too and would pass without having tested anything.
        EXPECT_GT(named.size(), 1) << qPrintable(page.name);
        // Covers every address written in the page, including sizes this screen did not choose and
        // photos nobody opened. The check after it covers what the browser really asked for, which
        // may include addresses put together by the page's script.
        EXPECT_EQ(missing(named), QStringList()) << qPrintable(page.name);
        EXPECT_EQ(missing(m_browser.requestedUrls()), QStringList()) << qPrintable(page.name);
        EXPECT_EQ(outsideRequests(), QStringList()) << qPrintable(page.name);
    }
    // The loop ended on the samples album, so the root page is loaded again for each screen before
    // its picture is taken.
    ASSERT_TRUE(m_browser.setScreen(desktop.width, desktop.height, 1, false));
    ASSERT_TRUE(m_browser.navigate(urlOf(root())));
    ASSERT_TRUE(
        m_browser.screenshot(QStringLiteral(ORVELLA_BUILD_DIR "/album-tree-root-1920x1080.png")));
    ASSERT_TRUE(m_browser.setScreen(phone.width, phone.height, phone.pixelRatio, true));
    ASSERT_TRUE(m_browser.navigate(urlOf(root())));
    ASSERT_TRUE(
        m_browser.screenshot(QStringLiteral(ORVELLA_BUILD_DIR "/album-tree-root-390x844.png")));
}

// A HEIC photo published by the album itself, shown on a phone: the viewer
// shows its browser-ready copy and never asks for the HEIC file.
TEST_F(ModernAlbumInBrowser, APublishedHeicPhotoShowsInTheViewerOfAPhone)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Phone"));
    QDir().mkpath(folder);
    // A real HEIC picture, unlike the text used in the published tree, because here the album has
    // to decode it and make the copies itself.
    writeFile(folder + QStringLiteral("/IMG_0001.heic"),
        encodeHeif(gradientImage(1200, 900), HeifKind::Heic));
    Settings settings = defaultSettings(dir.path(), QString());
    settings.CurDir = folder + QLatin1Char('/');
    settings.albumStyle = AlbumStyle::Modern;
    settings.allFormats = true;
    RecordingHost host;
    RunMemory run;
    WorkingPictures pictures;
    JobContext job { settings, QString(), pictures, host, run, dir.path() };
    // The messages collected by the host are printed on failure, as they say why the page was not
    // written.
    ASSERT_TRUE(makeAlbum(job).written) << qPrintable(host.texts().join('|'));

    ASSERT_TRUE(m_browser.setScreen(phone.width, phone.height, phone.pixelRatio, true));
    ASSERT_TRUE(
        m_browser.navigate(QUrl::fromLocalFile(folder + QStringLiteral("/index.html")).toString()));
    // Opens the photo by the name of its original file, although a different file will be shown.
    m_browser.evaluate(QStringLiteral("location.hash = '#IMG_0001.heic'"));
    const QJsonObject shown = m_browser
                                  .evaluate(QStringLiteral(R"(new Promise(done => setTimeout(() => {
  const shown = document.querySelector('.viewer .shown');
  done({ src: decodeURIComponent(shown.src.split('/').slice(-2).join('/')),
         width: shown.naturalWidth, open: !document.getElementById('viewer').hidden });
}, 500)))"))
                                  .toObject();

    EXPECT_TRUE(shown["open"].toBool());
    // Folder and name both matter: the copy lies in the web folder and carries the photo's name
    // with the ending of a JPEG.
    EXPECT_EQ(shown["src"].toString(), QStringLiteral("index@web/IMG_0001.jpg"));
    // The long side of 1200 is below the limit of 2048, so the copy keeps the size of the photo. A
    // picture that had not loaded would report 0.
    EXPECT_EQ(shown["width"].toInt(), 1200);
    EXPECT_EQ(m_browser.requestedUrls().filter(QStringLiteral(".heic")), QStringList());
    EXPECT_TRUE(m_browser.screenshot(QStringLiteral(ORVELLA_BUILD_DIR "/album-heic-390x844.png")));
}
