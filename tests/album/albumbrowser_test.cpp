// The page for phones and tablets in a real browser (headless Chromium, when
// installed): the samples album made by the real program, looked at as a
// phone and as a desktop screen, its viewer driven by keys, taps and swipes,
// and a 2,000-photo album that loads only what is near the screen.
#include "album/album.h"

#include "imaging/imageloader.h"
#include "support/fixtures.h"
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
    shownThumbnails: links.filter(a => a.firstChild.complete && a.firstChild.naturalWidth > 0).length,
    largeThumbnails: links.filter(a => a.firstChild.currentSrc.includes('/index@2x/')).length,
    viewerOpen: !viewer.hidden,
    position: viewer.querySelector('.position').textContent,
    caption: viewer.querySelector('.text').textContent,
    photo: decodeURIComponent(viewer.querySelector('.shown').src.split('/').pop()),
    photoShown: viewer.querySelector('.shown').complete && viewer.querySelector('.shown').naturalWidth > 0,
    hash: decodeURIComponent(location.hash),
    focusInViewer: viewer.contains(active),
    focused: active.getAttribute('href') || active.className || active.tagName,
    tooSmall: small.length,
  });
}, 300)))";

class ModernAlbumInBrowser : public testing::Test
{
protected:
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
    }
    static void TearDownTestSuite() { delete s_dir; }

    static QString album() { return s_dir->filePath(QStringLiteral("Sample Photos")); }
    static QString pageUrl() { return QUrl::fromLocalFile(album() + "/index.html").toString(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_made) << "the program did not make the samples album";
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (chromium.isEmpty())
            GTEST_SKIP() << "chromium is not installed: the page was checked as text only";
        const QString problem = m_browser.start(chromium, m_profile.path());
        // The browser itself could not run here (a sandbox or display it
        // needs); that says nothing about the album.
        if (!problem.isEmpty())
            GTEST_SKIP() << "chromium could not be driven: " << qPrintable(problem);
    }

    QJsonObject state() { return m_browser.evaluate(QLatin1String(pageState)).toObject(); }

    // The middle of the first element the selector finds, in CSS pixels.
    QPointF centre(const QString &selector)
    {
        const QJsonArray box = m_browser
                                   .evaluate(QStringLiteral("(r => [r.x + r.width / 2, r.y + "
                                                            "r.height / 2])(document."
                                                            "querySelector('%1')."
                                                            "getBoundingClientRect())")
                                                 .arg(selector))
                                   .toArray();
        return { box.at(0).toDouble(), box.at(1).toDouble() };
    }

    QStringList outsideRequests() const
    {
        QStringList outside;
        for (const QString &url : m_browser.requestedUrls()) {
            if (!url.startsWith(QLatin1String("file:")))
                outside << url;
        }
        return outside;
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline bool s_made = false;
    QTemporaryDir m_profile;
    HeadlessChromium m_browser;
};

} // namespace

TEST_F(ModernAlbumInBrowser, FitsEveryScreenWidthAndFetchesNothingFromOutside)
{
    for (const Screen &screen : { phone, smallPhone, desktop }) {
        ASSERT_TRUE(
            m_browser.setScreen(screen.width, screen.height, screen.pixelRatio, screen.mobile));
        ASSERT_TRUE(m_browser.navigate(pageUrl()));

        const QJsonObject shown = state();

        EXPECT_FALSE(shown["sideways"].toBool()) << screen.name;
        EXPECT_EQ(shown["columns"].toInt(), screen.columns) << screen.name;
        EXPECT_EQ(shown["shownThumbnails"].toInt(), 6) << screen.name;
        EXPECT_EQ(shown["tooSmall"].toInt(), 0) << screen.name;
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
    EXPECT_EQ(shown["caption"].toString(), QStringLiteral("BEACH.JPG"));
    EXPECT_EQ(shown["hash"].toString(), QStringLiteral("#BEACH.JPG"));
    EXPECT_EQ(shown["focused"].toString(), QStringLiteral("close"));
    EXPECT_TRUE(shown["photoShown"].toBool());
    EXPECT_TRUE(m_browser.screenshot(
        QStringLiteral(ORVELLA_BUILD_DIR "/album-modern-1920x1080-viewer.png")));

    m_browser.pressKey(QStringLiteral("ArrowRight"));
    shown = state();

    EXPECT_EQ(shown["position"].toString(), QStringLiteral("2 / 6"));
    EXPECT_EQ(shown["photo"].toString(), QStringLiteral("camera-rotated.jpg"));
    EXPECT_EQ(shown["hash"].toString(), QStringLiteral("#camera-rotated.jpg"));
    // The photo after it was fetched ahead.
    EXPECT_EQ(m_browser.requestedUrls().filter(QStringLiteral("/flowers.gif")).size(), 1);

    m_browser.pressKey(QStringLiteral("ArrowLeft"));
    m_browser.pressKey(QStringLiteral("ArrowLeft"));

    EXPECT_EQ(state()["position"].toString(), QStringLiteral("6 / 6"));

    // Focus goes round the viewer's three buttons, both ways.
    QStringList focused;
    for (int i = 0; i < 4; ++i) {
        m_browser.pressKey(QStringLiteral("Tab"));
        focused << state()["focused"].toString();
    }
    m_browser.pressKey(QStringLiteral("Tab"), true);
    focused << state()["focused"].toString();
    m_browser.pressKey(QStringLiteral("Tab"), true);
    focused << state()["focused"].toString();
    EXPECT_EQ(focused, QStringList({ "previous", "next", "close", "previous", "close", "next" }));

    m_browser.pressKey(QStringLiteral("Escape"));
    shown = state();

    EXPECT_FALSE(shown["viewerOpen"].toBool());
    EXPECT_EQ(shown["hash"].toString(), QString());
    EXPECT_EQ(shown["focused"].toString(), QStringLiteral("portrait.jpg")); // the photo last shown

    // A link to one photo opens it; Back closes it again.
    m_browser.evaluate(QStringLiteral("location.hash = '#landscape.jpg'"));
    EXPECT_EQ(state()["position"].toString(), QStringLiteral("5 / 6"));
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
    EXPECT_EQ(shown["tooSmall"].toInt(), 0);
    const QString openedShot = QStringLiteral(ORVELLA_BUILD_DIR "/album-modern-390x844-viewer.png");
    EXPECT_TRUE(m_browser.screenshot(openedShot));

    m_browser.swipe({ 300, 400 }, { 60, 410 });
    EXPECT_EQ(state()["position"].toString(), QStringLiteral("4 / 6"));
    // Also from near the edge, where the browser's own swipe back would start.
    m_browser.swipe({ 60, 400 }, { 300, 390 });
    m_browser.swipe({ 30, 500 }, { 300, 490 });
    EXPECT_EQ(state()["position"].toString(), QStringLiteral("2 / 6"));
    m_browser.click(centre(QStringLiteral(".viewer .next")));
    EXPECT_EQ(state()["hash"].toString(), QStringLiteral("#flowers.gif"));

    // The browser's Back closes the viewer and leaves the album where it was.
    m_browser.evaluate(QStringLiteral("history.back()"));
    shown = state();
    EXPECT_FALSE(shown["viewerOpen"].toBool());
    EXPECT_EQ(shown["hash"].toString(), QString());

    // A tap on the backdrop beside the photo closes too.
    m_browser.click(centre(QStringLiteral(".album li:nth-child(1) a")));
    ASSERT_TRUE(state()["viewerOpen"].toBool());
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
    const QByteArray small = encodeJpeg(gradientImage(120, 90), 60);
    const QByteArray large = encodeJpeg(gradientImage(240, 180), 60);
    QDir().mkpath(photos + QStringLiteral("/index"));
    QDir().mkpath(photos + QStringLiteral("/index@2x"));
    for (int i = 1; i <= 2000; ++i) {
        const QString name = QStringLiteral("photo %1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        writeFile(photos + QLatin1Char('/') + name, small);
        writeFile(photos + QStringLiteral("/index/") + name, small);
        writeFile(photos + QStringLiteral("/index@2x/") + name, large);
    }
    Settings settings = defaultSettings(dir.path(), QString());
    settings.CurDir = photos + QLatin1Char('/');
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
            if (url.contains(QLatin1String("/index/")) || url.contains(QLatin1String("/index@2x/")))
                thumbnails << url;
        }

        EXPECT_FALSE(shown["sideways"].toBool()) << screen.name;
        EXPECT_GE(shown["shownThumbnails"].toInt(), screen.columns * 3) << screen.name;
        EXPECT_LT(thumbnails.size(), 50) << screen.name;
        std::printf("%s: %lld thumbnails requested of 2000\n", screen.name,
            static_cast<long long>(thumbnails.size()));
    }
}
