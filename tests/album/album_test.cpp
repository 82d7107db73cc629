/*
 * Runs makeAlbum on a small folder of generated pictures and checks the files it leaves, the text
 * of index.html and what the user was asked or told. The fixture builds folder and settings
 * afresh, a test changes some of them, make() runs the album, and the recording host keeps
 * questions, messages and opened documents for the checks. Other tests call the size,
 * settings-scaling and record-key functions directly, partly with an extra effect row that joins
 * the chain through a local object. The last test runs the built program on the samples and, where
 * chromium is found, loads the resulting page in it.
 */
#include "album/album.h"
#include "album/albumphotos.h"

#include "common/settingsranges.h"
#include "imaging/imageloader.h"
#include "jobs/effectchain.h"
#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// Stands in for the user: dialogs are answered from preset fields, and what was asked is kept for
// the test to compare. An untouched host answers no to questions and gives an empty text.
class AlbumHost : public RecordingHost
{
public:
    bool askYesNo(MessageIcon, const QString &text) override
    {
        questions << text;
        return answerYes;
    }
    QString askText(const QString &prompt, const QString &title, const QString &initial) override
    {
        // The three parts are joined into one string so that a single comparison covers prompt,
        // title and initial text, as in "Please enter the title for this album:|Album Title|Last
        // year".
        prompts << prompt + QLatin1Char('|') + title + QLatin1Char('|') + initial;
        return typed;
    }
    void openDocument(const QString &path) override { opened << path; }
    void aboutImage(const QString &path) override { m_subject = path; }
    void showMessage(MessageIcon icon, const QString &text, const QString &title) override
    {
        // The subject is taken at the moment of the message, because the next aboutImage call
        // overwrites it. One entry is added per message, so the two lists pair up by index until a
        // test clears messages alone.
        subjects << m_subject;
        RecordingHost::showMessage(icon, text, title);
    }
    void progressDone() override
    {
        if (++runsDone == stopAfterRuns)
            requestStop();
    }

    int runsDone = 0;
    int stopAfterRuns = 0; // asks to stop once this many folder runs are over
    bool answerYes = false;
    QString typed;
    QStringList questions, prompts, opened;
    QStringList subjects; // what aboutImage said when each message came

private:
    QString m_subject;
};

// GoogleTest builds a new fixture object for each test, so folder, settings and host start clean
// every time. Within one test they are shared by all make() calls, and host records add up unless
// the test clears them.
class AlbumTest : public testing::Test
{
protected:
    void SetUp() override
    {
        settings = defaultSettings(programFolder(), QString());
        settings.CurDir = photos() + QLatin1Char('/');
        QDir().mkpath(photos());
        QDir().mkpath(programFolder() + QStringLiteral("/Backgrounds"));
        // The size matters to the tests of larger versions: fitted into 120 pixels it gives 120 by
        // 90, twice that (240) still fits into the photo's 400, and four times (480) does not.
        writeFile(photos() + QStringLiteral("/a.jpg"), encodeJpeg(gradientImage(400, 300)));
        // The capital B sorts before a.jpg in a QDir::Name listing, which is case-sensitive, so
        // expected lists name B first. At 40 by 30 the picture is smaller than a thumbnail, so no
        // larger version can be made from it.
        writeFile(photos() + QStringLiteral("/B.GIF"), makeGif(40, 30, Qt::red, Qt::blue, false));
    }

    QString programFolder() const { return m_dir.filePath(QStringLiteral("program")); }
    QString photos() const { return m_dir.filePath(QStringLiteral("Trip")); }
    // Decodes each byte as one Latin-1 character, which is enough to search for ASCII text. Tests
    // that decode the page as UTF-8 read the file themselves.
    QString page() const
    {
        return QString::fromLatin1(readFile(photos() + QStringLiteral("/index.html")));
    }

    // Each call gets a new RunMemory, so whatever a second run in the same test knows of the first
    // comes from the files on disk or from the shared settings, pictures and host.
    AlbumResult make()
    {
        RunMemory run;
        JobContext job { settings, QString(), pictures, host, run, programFolder() };
        return makeAlbum(job);
    }

    // Declared first and so destroyed last: the folder is removed from disk only after the other
    // members are gone.
    QTemporaryDir m_dir;
    Settings settings;
    WorkingPictures pictures;
    AlbumHost host;
};

// An effect the program does not have, added as a new one is: one more row of
// the chain's table, nothing else. It turns the thumbnail grey; its switch is
// a key of the extra-settings file.
void greyscaleStep(JobContext &job)
{
    PictureBuffer &picture = job.pictures.Picture1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const RgbColor c = ReadPixel(picture, x, y);
            // The plain mean in whole numbers: 200, 100 and 30 give 330 / 3 = 110. Writing it to
            // all three channels leaves no difference between them, so whatever colourfulness()
            // finds later comes from the JPEG.
            const int grey = (redOf(c) + greenOf(c) + blueOf(c)) / 3;
            WritePixel(picture, x, y, rgb(grey, grey, grey));
        }
    }
}

// The row and the setSwitch calls in the tests share this key, so switching it there turns this
// very step on or off.
constexpr SwitchKey greyscaleSwitch { "UseTestGreyscale" };
constexpr EffectText greyscaleText { "Test Greyscale", "Add Test &Greyscale",
    "Apply Test Greyscale", "Turns the picture grey." };
// The row is constant; tests that need another variant copy it and change a single field of the
// copy, such as lengths or keepsThePhotosLook.
const EffectStep greyscaleRow { greyscaleSwitch, greyscaleStep, nullptr, {}, {}, false,
    greyscaleText };

// How far apart the channels of a saved picture's pixels lie at most: a few
// steps of the JPEG's rounding for a grey one.
int colourfulness(const QString &path)
{
    const Result<Picture> picture = LoadPictureFile(path);
    // A file that cannot be loaded gives -1, a value no picture can give, as the spread of a
    // loaded one starts at 0.
    if (!picture)
        return -1;
    const PictureBuffer buffer = bufferWith(picture->pixels());
    int most = 0;
    for (int y = 0; y < buffer.height(); ++y) {
        for (int x = 0; x < buffer.width(); ++x) {
            const RgbColor c = ReadPixel(buffer, x, y);
            // Takes the widest gap between two channels of this pixel and keeps the largest so
            // far. For 200, 120 and 60 the gaps are 80, 60 and 140, so the pixel counts as 140;
            // one coloured pixel is enough to raise the result for the whole picture.
            most = std::max({ most, std::abs(redOf(c) - greenOf(c)),
                std::abs(greenOf(c) - blueOf(c)), std::abs(redOf(c) - blueOf(c)) });
        }
    }
    return most;
}

} // namespace

// Prefix, suffix and output folder belong to ordinary runs. The page refers to its thumbnails
// under index/ by plain name, so an album run must not let these settings rename or move them.
TEST_F(AlbumTest, ThumbnailsGoToIndexWhateverTheOutputSettingsSay)
{
    settings.OutPrefix = QStringLiteral("T");
    settings.OutSuffix = QStringLiteral("2");
    settings.OutDir = QStringLiteral("\\elsewhere\\");

    const AlbumResult result = make();

    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.thumbnails.allSaved());
    // The exact list catches two things at once: a prefix or suffix that slipped into a name, and
    // any file in index/ beyond the two thumbnails.
    EXPECT_EQ(QDir(photos() + QStringLiteral("/index")).entryList(QDir::Files, QDir::Name),
        QStringList({ "B.jpg", "a.jpg" }));
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/elsewhere")));
    EXPECT_TRUE(page().contains(QStringLiteral("<title>Trip</title>")));
    EXPECT_TRUE(
        page().contains(QStringLiteral("<a href=\"B.GIF\"><img border=\"0\" src=\"index/B.jpg\"")));
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_EQ(host.questions[0],
        QStringLiteral("Your HTML album has been created at:\n") + photos()
            + QStringLiteral("/index.html\n\nWould you like to view it now?"));
    // The host answered no to the question above, so the page must not be opened.
    EXPECT_TRUE(host.opened.isEmpty());
}

TEST_F(AlbumTest, AnImageWithoutAThumbnailOfItsOwnIsListedByNameWithoutABrokenPicture)
{
    // a.jpg and a.bmp share index/a.jpg, which the later one in name order
    // (a.jpg) keeps; broken.jpg has no thumbnail at all.
    writeFile(photos() + QStringLiteral("/a.bmp"), encodeWithQt(gradientImage(60, 40), "bmp"));
    writeFile(photos() + QStringLiteral("/broken.jpg"), "this is no picture");

    // Both styles run over the same folder, so the second pass meets the thumbnails and the page
    // of the first and must still come to the same result.
    for (const AlbumStyle style : { AlbumStyle::Classic, AlbumStyle::Modern }) {
        settings.albumStyle = style;

        const AlbumResult result = make();
        const QString html = QString::fromUtf8(readFile(photos() + QStringLiteral("/index.html")));

        ASSERT_TRUE(result.written);
        // Exactly one use is allowed: a.bmp would look up the same thumbnail name, and showing it
        // there would put the picture of a.jpg beside the name of a.bmp.
        EXPECT_EQ(html.count(QStringLiteral("src=\"index/a.jpg\"")), 1);
        EXPECT_FALSE(html.contains(QStringLiteral("index/broken.jpg")));
        EXPECT_FALSE(html.contains(QStringLiteral("index/a.bmp")));
        for (const char *name : { "a.bmp", "broken.jpg" }) {
            // Losing the thumbnail must not lose the photo: its link to the original file has to
            // stay on the page.
            EXPECT_TRUE(html.contains(QStringLiteral("href=\"%1\"").arg(QLatin1String(name))))
                << name;
            // The modern page names a photo without its extension.
            const QString shown = style == AlbumStyle::Modern
                ? QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)
                : QString::fromLatin1(name);
            // The brackets around the name make this match the text of an element rather than an
            // address. For broken.jpg the modern page is searched for ">broken</" and the classic
            // one for ">broken.jpg</".
            EXPECT_TRUE(html.contains(QStringLiteral(">%1</").arg(shown))) << name;
        }
    }
}

// Guards the order of calls on the host: the image has to be announced through aboutImage before
// the message about it is shown, or the message would be filed under another image or none.
TEST_F(AlbumTest, EachProblemOfTheThumbnailRunsKeepsTheImageItIsAbout)
{
    writeFile(photos() + QStringLiteral("/broken.jpg"), "this is no picture");
    settings.albumStyle = AlbumStyle::Modern; // both runs, the second one silent

    make();

    const QString broken = photos() + QStringLiteral("/broken.jpg");
    // One bad file must lead to one message even though several sizes are made of each photo. On
    // failure the joined texts show which message came in addition.
    ASSERT_EQ(host.messages.size(), 1) << qPrintable(host.texts().join('|'));
    EXPECT_TRUE(host.messages[0].text.contains(broken));
    EXPECT_EQ(host.subjects, QStringList({ broken }));
}

TEST_F(AlbumTest, AnOldThumbnailOfAnImageThatNowFailsIsNeitherShownNorRemoved)
{
    // An earlier album made index/x.jpg (and its larger twin); x.jpg is now cut.
    const QByteArray old = encodeJpeg(gradientImage(120, 90));
    QDir().mkpath(photos() + QStringLiteral("/index@2x"));
    QDir().mkpath(photos() + QStringLiteral("/index"));
    writeFile(photos() + QStringLiteral("/index/x.jpg"), old);
    writeFile(photos() + QStringLiteral("/index@2x/x.jpg"), encodeJpeg(gradientImage(240, 180)));
    const QByteArray jpeg = encodeJpeg(gradientImage(400, 300));
    // Half of a real JPEG still begins like one, so the failure shows up later than with the plain
    // text used for broken.jpg.
    writeFile(photos() + QStringLiteral("/x.jpg"), jpeg.left(jpeg.size() / 2));

    for (const AlbumStyle style : { AlbumStyle::Classic, AlbumStyle::Modern }) {
        settings.albumStyle = style;
        // The host serves both passes and the number of messages is checked below, so those of the
        // first style must go first.
        host.messages.clear();

        const AlbumResult result = make();
        const QString html = QString::fromUtf8(readFile(photos() + QStringLiteral("/index.html")));

        ASSERT_TRUE(result.written);
        // The page is written although one photo failed; the two results are separate, and a
        // caller has to ask for both.
        EXPECT_FALSE(result.thumbnailsSaved());
        // Old thumbnails of this name are lying in both folders, so a page that went only by which
        // files exist would show them. It must go by what the run managed to make.
        EXPECT_FALSE(html.contains(QStringLiteral("index/x.jpg"))) << int(style);
        EXPECT_FALSE(html.contains(QStringLiteral("index@2x/x.jpg"))) << int(style);
        EXPECT_TRUE(html.contains(
            style == AlbumStyle::Modern ? QStringLiteral(">x</") : QStringLiteral(">x.jpg</")))
            << int(style); // listed by name
        EXPECT_TRUE(html.contains(QStringLiteral("src=\"index/a.jpg\""))) << int(style);
        // The order counts too: the read failure comes while the pictures are made, and the
        // summary of photos left without a thumbnail follows it. The summary lists names only, set
        // off by a carriage return.
        const QStringList texts = host.texts();
        ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join('|'));
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Image file could not be read: \r")));
        EXPECT_EQ(texts[1],
            QStringLiteral("The album shows these images without a thumbnail, as theirs could "
                           "not be made; the older thumbnails of their names in %1/index/ are "
                           "left there, not shown:\rx.jpg")
                .arg(photos()));
        // Compared byte for byte with what was put there before the run, so even a rewritten file
        // that looks alike would fail.
        EXPECT_EQ(readFile(photos() + QStringLiteral("/index/x.jpg")), old);
    }
}

TEST_F(AlbumTest, AStoppedThumbnailRunLeavesTheOldPageAndIsNotReportedAsMade)
{
    writeFile(photos() + QStringLiteral("/index.html"), "the album as it was");
    // The stop is requested before the run begins, so the album is given up in its thumbnail stage
    // and never reaches the page.
    host.requestStop();
    // With the answer set to yes, a question asked by mistake would also open the page, so both
    // checks at the end can notice it.
    host.answerYes = true;

    const AlbumResult result = make();

    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.thumbnails.stopped);
    EXPECT_EQ(readFile(photos() + QStringLiteral("/index.html")), "the album as it was");
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_TRUE(host.opened.isEmpty());
}

// In this mode the stored title serves only as the initial text of the prompt; what the user types
// takes its place on the page.
TEST_F(AlbumTest, TheTitleIsAskedForInModeTwo)
{
    settings.HtmlTitleMode = 2;
    settings.HtmlTitle = QStringLiteral("Last year");
    settings.HtmlMakeThumbs = 0;
    host.typed = QStringLiteral("Our <i>trip</i>");

    make();

    EXPECT_EQ(host.prompts,
        QStringList(
            QStringLiteral("Please enter the title for this album:|Album Title|Last year")));
    EXPECT_TRUE(page().contains(QStringLiteral("<title>Our <i>trip</i></title>")));
    // With thumbnails off and no background chosen, nothing needs the index folder, so it must not
    // appear.
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/index")));
}

TEST_F(AlbumTest, TheBackgroundArrivesUnderTheNameThePageUses)
{
    const QByteArray gif = makeGif(8, 8, Qt::yellow, Qt::white, false);
    writeFile(programFolder() + QStringLiteral("/Backgrounds/sky.gif"), gif);
    settings.HtmlMakeThumbs = 0;
    // The page names the copy as index/sky.gif, so an output folder set for other runs must not
    // divert it.
    settings.OutDir = QStringLiteral("/nowhere/");
    settings.HtmlBackImage = QStringLiteral("sky.gif");

    make();

    EXPECT_TRUE(
        page().contains(QStringLiteral("<body bgcolor=\"#FFFFFF\" background=\"index/sky.gif\">")));
    // The same bytes mean that the image was copied as it is and not decoded and saved again.
    EXPECT_EQ(readFile(photos() + QStringLiteral("/index/sky.gif")), gif);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(AlbumTest, AnUnreadableBackgroundIsReportedAndLeftOut)
{
    settings.HtmlMakeThumbs = 0;
    // The first two names lead to no readable picture in the Backgrounds folder. NONE is the
    // setting for having no background, so it must be passed over without a message.
    for (const QString &name : { QStringLiteral("missing.jpg"), QStringLiteral("../escape.jpg"),
             QStringLiteral("NONE") }) {
        settings.HtmlBackImage = name;
        host.messages.clear();

        const AlbumResult result = make();

        EXPECT_TRUE(result.written) << qPrintable(name);
        EXPECT_FALSE(page().contains(QStringLiteral("background="))) << qPrintable(name);
        // One message for each name that cannot be read and none for NONE; the page itself is
        // written in all three cases.
        EXPECT_EQ(host.messages.size(), name == QStringLiteral("NONE") ? 0 : 1) << qPrintable(name);
    }
}

TEST_F(AlbumTest, ABackgroundThatCannotBeCopiedIsToldAsNotWritten)
{
    writeFile(programFolder() + QStringLiteral("/Backgrounds/sky.gif"),
        makeGif(8, 8, Qt::yellow, Qt::white, false));
    // A folder where the copy would go: it was read, but cannot be written.
    ASSERT_TRUE(QDir().mkpath(photos() + QStringLiteral("/index/sky.gif")));
    settings.HtmlMakeThumbs = 0;
    settings.HtmlBackImage = QStringLiteral("sky.gif");

    const AlbumResult result = make();

    EXPECT_TRUE(result.written);
    EXPECT_FALSE(page().contains(QStringLiteral("background=")));
    ASSERT_EQ(host.messages.size(), 1);
    // The source was readable here, so the message has to speak of writing. This wording keeps the
    // case apart from a background that could not be read.
    EXPECT_TRUE(host.messages[0].text.startsWith(
        QStringLiteral("The album background could not be written: \r")))
        << qPrintable(host.messages[0].text);
}

TEST_F(AlbumTest, APageThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    settings.HtmlMakeThumbs = 0;
    QDir().mkpath(photos() + QStringLiteral("/index.html")); // a folder where the page should go

    const AlbumResult result = make();

    EXPECT_FALSE(result.written);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(
        host.messages[0].text.startsWith(QStringLiteral("The album could not be written: \r")));
    EXPECT_TRUE(host.questions.isEmpty());
    // A temporary or half-written file beside the page would turn up in this list. The folder
    // named index.html does not, because only files are listed.
    EXPECT_EQ(QDir(photos()).entryList(QDir::Files, QDir::Name), QStringList({ "B.GIF", "a.jpg" }));
}

TEST_F(AlbumTest, TheModernStyleMakesEverySizeOfOnePhotoWithTheEffectsScaled)
{
    settings.albumStyle = AlbumStyle::Modern;
    settings.UseBorder = 1;
    settings.BorderWidth = 2;

    const AlbumResult result = make();

    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.thumbnailsSaved());
    // 120 pixels and a border of 2 on each side; twice both for the larger
    // ones, made only up to the photo's own size; the browser-ready photo
    // at its own size, without the border.
    const struct
    {
        const char *file;
        QSize size;
    } expected[] = { { "index/a.jpg", QSize(124, 94) }, { "index/B.jpg", QSize(124, 94) },
        { "index@2x/a.jpg", QSize(248, 188) }, { "index@web/a.jpg", QSize(400, 300) },
        { "index@web/B.jpg", QSize(40, 30) } };
    // For a.jpg, 400 by 300 fits into 120 as 120 by 90, and 2 pixels on each side make 124 by 94.
    // Doubled, 240 by 180 with 4 on each side makes 248 by 188. B.GIF is enlarged from 40 by 30 to
    // reach the same 124 by 94.
    for (const auto &e : expected) {
        const Result<Picture> thumbnail
            = LoadPictureFile(photos() + QLatin1Char('/') + QLatin1String(e.file));
        ASSERT_TRUE(thumbnail.ok()) << e.file;
        EXPECT_EQ(thumbnail->size(), e.size) << e.file;
    }
    // Twice the size would need 240 pixels of a photo that has 40, and four times would need 480
    // of one that has 400, so neither of these is made.
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/index@2x/B.jpg")));
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/index@4x")));
    const QString html = QString::fromUtf8(readFile(photos() + QStringLiteral("/index.html")));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>\n")));
    // The widths given to the browser are those of the finished files, border included: 124 and
    // 248 rather than 120 and 240. Only the start of the sizes attribute is compared.
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"index/a.jpg\" srcset=\"index/a.jpg 124w, "
                                             "index@2x/a.jpg 248w\" sizes=\"auto, ")))
        << qPrintable(html);
    // Several sizes are made in this style, but the user is asked only once whether to view the
    // album.
    EXPECT_EQ(host.questions.size(), 1);
}

TEST_F(AlbumTest, TheClassicStyleStaysTheDefaultAndMakesNoLargerPictures)
{
    const AlbumResult result = make();

    ASSERT_TRUE(result.written);
    EXPECT_FALSE(result.published);
    // Guards against the modern style leaving traces in a classic album: its two picture folders
    // and the hidden file it keeps in index/.
    for (const char *made : { "/index@2x", "/index@web", "/index/.orvella-album" })
        EXPECT_FALSE(QFileInfo::exists(photos() + QLatin1String(made))) << made;
    EXPECT_TRUE(page().startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC")));
}

TEST_F(AlbumTest, WithoutMakingThumbnailsNoPagePairsAThumbnailWithSizesOfAnotherVersion)
{
    settings.albumStyle = AlbumStyle::Modern;
    ASSERT_TRUE(make().written);
    // A precondition of the test: the first page does offer the larger version, so its absence
    // from the second page means something.
    EXPECT_TRUE(page().contains(QStringLiteral("index@2x/a.jpg")));

    // A thumbnail run of a changed photo replaces index/a.jpg alone.
    writeFile(photos() + QStringLiteral("/index/a.jpg"), encodeJpeg(gradientImage(120, 80)));
    // With thumbnails off, the second page is built from the files already there. index@2x/a.jpg
    // still shows the old 4:3 picture while index/a.jpg is now 120 by 80, so offering both as one
    // picture would make it change with the screen.
    settings.HtmlMakeThumbs = 0;
    ASSERT_TRUE(make().written);

    const QString html = page();
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"index/a.jpg\""))) << qPrintable(html);
    EXPECT_FALSE(html.contains(QStringLiteral("index@2x/a.jpg"))) << qPrintable(html);
    // The size has to come from the replaced file; the old thumbnail was 120 by 90.
    EXPECT_TRUE(html.contains(QStringLiteral("width=\"120\" height=\"80\"")));
}

TEST_F(AlbumTest, ThumbnailsAtTheImagesOwnSizeNeedNoLargerOnes)
{
    settings.albumStyle = AlbumStyle::Modern;
    // Thumbnails keep the size of the photo, so a version at twice that size would hold no more
    // detail, and the page has no set of sizes to offer.
    settings.MakeThumb = 0;

    const AlbumResult result = make();

    ASSERT_TRUE(result.written);
    EXPECT_FALSE(QFileInfo::exists(photos() + QStringLiteral("/index@2x")));
    EXPECT_FALSE(readFile(photos() + QStringLiteral("/index.html")).contains("srcset"));
}

TEST_F(AlbumTest, EachPhotoIsDecodedOnceAndToldOnce)
{
    settings.albumStyle = AlbumStyle::Modern;
    writeFile(photos() + QStringLiteral("/broken.jpg"), "not a picture at all");

    const AlbumResult result = make();

    ASSERT_TRUE(result.written);
    EXPECT_FALSE(result.thumbnailsSaved());
    // The counts are of photos, not of files written: a.jpg, B.GIF and broken.jpg make 3, although
    // each good photo leads to several files.
    EXPECT_EQ(result.thumbnails.total, 3);
    EXPECT_EQ(result.thumbnails.notRead, 1);
    ASSERT_EQ(host.messages.size(), 1) << qPrintable(host.texts().join('|'));
    EXPECT_TRUE(host.messages[0].text.startsWith(QStringLiteral("Image file could not be read")));
    EXPECT_EQ(QDir(photos() + QStringLiteral("/index@web")).entryList(QDir::Files, QDir::Name),
        QStringList({ "B.jpg", "a.jpg" }));
}

// The modern style has to obey the same rule as the classic one: a run that was stopped must not
// replace the page of the album already there.
TEST_F(AlbumTest, AStoppedModernAlbumLeavesTheOldPage)
{
    settings.albumStyle = AlbumStyle::Modern;
    writeFile(photos() + QStringLiteral("/index.html"), "the album as it was");
    host.requestStop();

    const AlbumResult result = make();

    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.thumbnails.stopped);
    EXPECT_FALSE(result.thumbnailsSaved());
    EXPECT_EQ(readFile(photos() + QStringLiteral("/index.html")), "the album as it was");
    EXPECT_TRUE(host.questions.isEmpty());
}

TEST_F(AlbumTest, AnEffectAddedToTheChainMakesAReRunAlbumAgainWhenItIsSwitchedOn)
{
    // Stays in scope for both runs, so that the only difference between them is the switch and not
    // the presence of the row.
    const ExtraEffectStepForTests greyscale(greyscaleRow);
    settings.albumStyle = AlbumStyle::Modern;
    setSwitch(settings, greyscaleSwitch, 0);
    ASSERT_TRUE(make().written);
    // Makes sure that the thumbnail is clearly coloured to begin with; otherwise the check for
    // grey below would prove nothing.
    ASSERT_GT(colourfulness(photos() + QStringLiteral("/index/a.jpg")), 100);

    setSwitch(settings, greyscaleSwitch, 1);
    const AlbumResult again = make();

    ASSERT_TRUE(again.written);
    // The photos did not change between the runs, so their pictures could have been kept. The
    // changed switch alone must force all of them to be made again.
    EXPECT_EQ(again.tree.photosKept, 0);
    for (const char *thumbnail : { "/index/a.jpg", "/index@2x/a.jpg", "/index/B.jpg" })
        EXPECT_LE(colourfulness(photos() + QLatin1String(thumbnail)), 8) << thumbnail;
    // The browser-ready copy is made without effects, so it keeps its colours while the thumbnails
    // beside it turn grey.
    EXPECT_GT(colourfulness(photos() + QStringLiteral("/index@web/a.jpg")), 100);
}

TEST_F(AlbumTest, TheColourWebCopyIsOfferedAsALargerThumbnailOnlyBesideEffectsThatKeepTheLook)
{
    // 400 pixels wide, the web copy is larger than the thumbnail at twice
    // its size (240): the page offers it among the sizes only when it looks
    // like the thumbnails.
    const QString webCandidate = QStringLiteral("index@web/a.jpg 400w");
    const struct
    {
        bool keepsThePhotosLook;
        bool switchedOn;
        bool offered;
    } cases[] = { { false, true, false }, { false, false, true }, { true, true, true } };
    // An effect that changes the look and is on rules the web copy out, as the picture would
    // change colour with the size chosen. Off, it changes nothing and the copy is offered; the
    // same holds for one that is on but keeps the look.
    for (const auto &c : cases) {
        EffectStep row = greyscaleRow;
        row.keepsThePhotosLook = c.keepsThePhotosLook;
        // Lives for one pass of the loop, so the row of one case is gone before the next case adds
        // its own.
        const ExtraEffectStepForTests added(row);
        QDir(photos()).removeRecursively();
        // Called by hand after the album folder is removed: it puts the two photos back and resets
        // the settings, so no picture or switch of the previous case is left. Host and working
        // pictures are carried on.
        SetUp();
        settings.albumStyle = AlbumStyle::Modern;
        setSwitch(settings, greyscaleSwitch, c.switchedOn ? 1 : 0);

        ASSERT_TRUE(make().written);

        EXPECT_EQ(page().contains(webCandidate), c.offered)
            << c.keepsThePhotosLook << c.switchedOn << qPrintable(page());
    }
}

TEST(AlbumWebImage, IsThePhotoItselfHalvedOrAtTheLongSideOf2048)
{
    const struct
    {
        QSize photo, web;
    } cases[] = {
        { QSize(400, 300), QSize(400, 300) }, // small enough as it is
        { QSize(2048, 1000), QSize(2048, 1000) },
        { QSize(4000, 3000), QSize(2000, 1500) }, // halved: the decoder's cheap step
        { QSize(3024, 4032), QSize(1512, 2016) }, { QSize(4001, 3001), QSize(2001, 1501) },
        { QSize(3000, 2000), QSize(2048, 1365) }, // halved would lose too much
        { QSize(6000, 4000), QSize(2048, 1365) },
        { QSize(8000, 6000), QSize(2000, 1500) }, // quartered
    };
    // 6000 by 4000 shows the choice: halved it is 3000 and still too long, quartered only 1500, so
    // it is scaled to 2048, and 4000 x 2048 / 6000 gives 1365. Odd sides round up when halved:
    // 4001 becomes 2001.
    for (const auto &c : cases)
        EXPECT_EQ(webImageSize(c.photo), c.web) << c.photo.width();
}

TEST(AlbumLargerThumbnails, ScaleTheSizeAndWhatTheEffectsMeasureInPixels)
{
    Settings s = defaultSettings(QStringLiteral("/opt/orvella"), QString());
    // Given a value of its own so that the comparison at the end also shows that the output folder
    // passes through unchanged.
    s.OutDir = QStringLiteral("\\index\\");
    s.BorderWidth = 3;
    s.BtnDepth = 5;
    s.PatDepth = 6;

    const Settings large = scaledThumbnailSettings(s, 4);

    EXPECT_EQ(large.ThumbSize, 4 * s.ThumbSize);
    EXPECT_EQ(QList<int>({ large.BorderWidth, large.BtnDepth, large.PatDepth }),
        QList<int>({ 12, 20, 24 }));
    // Putting the four scaled fields back and comparing the whole finds a change to any other
    // setting that the comparison covers, without naming each one here.
    Settings rest = large; // nothing else changes
    rest.ThumbSize = s.ThumbSize;
    rest.BorderWidth = s.BorderWidth;
    rest.BtnDepth = s.BtnDepth;
    rest.PatDepth = s.PatDepth;
    EXPECT_TRUE(rest == s);
}

TEST(AlbumLargerThumbnails, ALengthOfAnEffectAddedToTheChainGrowsToo)
{
    // The new row's length borrows a setting no picture reads.
    const EffectLength edge[] = { { &Settings::HtmlPerRow, SettingRanges::HtmlPerRow } };
    EffectStep row = greyscaleRow;
    // The array is declared ahead of the row and its registration, so it outlives both.
    row.lengths = edge;
    const ExtraEffectStepForTests added(row);
    Settings s = defaultSettings(QStringLiteral("/opt/orvella"), QString());
    s.HtmlPerRow = 30; // beyond its range of 1..20

    const Settings large = scaledThumbnailSettings(s, 4);

    // The value is first brought into its range and then multiplied: 30 becomes 20, and 4 x 20 is
    // 80. Without the first step it would be 120; the result itself may exceed the range.
    EXPECT_EQ(large.HtmlPerRow, 80);
    EXPECT_EQ(large.ThumbSize, 4 * s.ThumbSize);
}

TEST(AlbumLargerThumbnails, ASizeBeyondItsRangeIsHeldBeforeItIsScaledNeverWrapped)
{
    // Hand-edited values: twice 20000 does not fit the settings' 16 bits.
    const struct
    {
        qint16 thumbSize, borderWidth, btnDepth, patDepth;
        QList<int> doubled; // ThumbSize, BorderWidth, BtnDepth, PatDepth
    } cases[] = {
        { 20000, 20000, 20000, 20000, { 1000, 40, 40, 40 } },
        { -5, -5, -5, -5, { 2, 2, 0, 0 } },
        { 500, 20, 20, 20, { 1000, 40, 40, 40 } },
    };
    // 20000 is held at 500 and doubled to 1000, the other three at 20 and doubled to 40. At the
    // lower end -5 becomes 1 for size and border, giving 2, and 0 for the two depths. The last
    // case sits exactly on the upper limits and comes through unheld.
    for (const auto &c : cases) {
        Settings s = defaultSettings(QStringLiteral("/opt/orvella"), QString());
        s.ThumbSize = c.thumbSize;
        s.BorderWidth = c.borderWidth;
        s.BtnDepth = c.btnDepth;
        s.PatDepth = c.patDepth;

        const Settings large = scaledThumbnailSettings(s, 2);

        EXPECT_EQ(
            QList<int>({ large.ThumbSize, large.BorderWidth, large.BtnDepth, large.PatDepth }),
            c.doubled)
            << c.thumbSize;
    }
}

TEST(AlbumPictures, TheRecordKeyStaysAsAlbumsMadeBeforeKeepIt)
{
    // The digest of what made an album's pictures, as albums already made
    // keep it: the same one means their pictures stay.
    Settings changed = defaultSettings(QStringLiteral("/opt/orvella"), QString());
    changed.UseSepia = changed.UseButtonizer = changed.UsePattern = changed.UseBorder = 1;
    changed.UseFrame = 1;
    changed.BtnStrength = 41;
    changed.BtnDepth = 7;
    changed.BtnContrast = 33;
    changed.BtnEdgeOnly = 1;
    changed.PatDepth = 9;
    changed.PatContrast = 12;
    changed.PatEdgeOnly = 1;
    changed.PatFile = QStringLiteral("/p/knit.bmp");
    changed.BorderRed = 10;
    changed.BorderGreen = 20;
    changed.BorderBlue = 30;
    changed.BorderWidth = 4;
    changed.SepColorFade = 12.5f;
    changed.SepCenterFade = 60;
    changed.SepDevEdge = 1;
    changed.SepAddName = 1;
    changed.SepAddDate = 1;
    changed.SepNegative = 1;
    changed.FramePath = QStringLiteral("/f/Frames/Wood/");
    changed.ThumbSize = 200;
    changed.JpegQuality = 77;
    changed.MakeThumb = 0;
    changed.maxImagePixels = 1234567;
    const struct
    {
        AlbumPictures pictures;
        const char *key;
    } cases[] = {
        { { defaultSettings(QStringLiteral("/opt/orvella"), QString()), false },
            "194acf242ab1ee3c" },
        { { defaultSettings(QStringLiteral("/opt/orvella"), QString()), true },
            "0cb108ca2a7941cb" },
        { { changed, true }, "73c34d13decfe921" },
    };
    // A change to what goes into the key, or to how it is put together, shows up here, and would
    // make existing albums redo all their pictures. The first two cases differ only in the flag,
    // so that must count as well.
    for (const auto &c : cases)
        EXPECT_EQ(c.pictures.outputsKey(), QLatin1String(c.key)) << c.key;
}

TEST(AlbumPictures, AnEffectAddedWithAKeyChangesTheRecordKeyOnlyWhileItIsOn)
{
    // Albums made before the effect was added keep their pictures until it
    // is switched on.
    const ExtraEffectStepForTests added(greyscaleRow);
    const Settings plain = defaultSettings(QStringLiteral("/opt/orvella"), QString());
    // Switched off explicitly, unlike plain, where the key was never set. Both must give the same
    // result as an album from before the effect.
    Settings off = plain;
    setSwitch(off, greyscaleSwitch, 0);
    Settings on = plain;
    setSwitch(on, greyscaleSwitch, 1);

    EXPECT_EQ((AlbumPictures { plain, false }.outputsKey()), QLatin1String("194acf242ab1ee3c"));
    EXPECT_EQ((AlbumPictures { off, false }.outputsKey()), QLatin1String("194acf242ab1ee3c"));
    EXPECT_NE((AlbumPictures { on, false }.outputsKey()), QLatin1String("194acf242ab1ee3c"));
}

// The bundled samples through the real program, then through a real browser
// when one is installed: every link and thumbnail must resolve.
TEST(AlbumEndToEnd, TheSamplesAlbumResolvesEveryLinkAndThumbnail)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString album = dir.filePath(QStringLiteral("Sample Photos"));
    QDir().mkpath(program);
    QDir().mkpath(album);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(ORVELLA_EXECUTABLE), program + QStringLiteral("/orvella")));
    // The owner needs the right to execute the copy, or the process could not be started.
    QFile::setPermissions(program + QStringLiteral("/orvella"), QFile::ExeOwner | QFile::ReadOwner);
    for (const QString &name : QDir(QStringLiteral(ORVELLA_SAMPLES)).entryList(QDir::Files))
        QFile::copy(QStringLiteral(ORVELLA_SAMPLES "/") + name, album + QLatin1Char('/') + name);

    QProcess orvella;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform lets the program run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    orvella.setProcessEnvironment(environment);
    orvella.start(program + QStringLiteral("/orvella"), { QStringLiteral("--album"), album });
    ASSERT_TRUE(orvella.waitForFinished(120000));
    ASSERT_EQ(orvella.exitCode(), 0) << orvella.readAllStandardError().constData();
    const QString pagePath = album + QStringLiteral("/index.html");
    // Standard output must hold the path of the page and nothing else; trimming takes off only the
    // white space around it.
    EXPECT_EQ(QString::fromLocal8Bit(orvella.readAllStandardOutput()).trimmed(), pagePath);

    const QString html = QString::fromLatin1(readFile(pagePath));
    const QRegularExpression address(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    int addresses = 0;
    // The loop header counts while the body checks, so each address found is both tested and
    // included in the total below.
    for (auto m = address.globalMatch(html); m.hasNext(); ++addresses) {
        // Addresses in the page are percent-encoded, so a space appears as %20; they must be
        // decoded before they can be compared with file names.
        const QString target = QUrl::fromPercentEncoding(m.next().captured(1).toUtf8());
        EXPECT_TRUE(QFileInfo(album + QLatin1Char('/') + target).isFile()) << qPrintable(target);
    }
    EXPECT_EQ(addresses, 12); // six images, each a link and a thumbnail

    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    // Skipping ends the test here, after the checks on disk have run; a failure among those still
    // counts.
    if (chromium.isEmpty())
        GTEST_SKIP()
            << "chromium is not installed: the album was checked on disk, not in a browser";

    // A page next to the album that waits for it to load in a frame and
    // reports how many of its images the browser could show.
    const QString check = dir.filePath(QStringLiteral("check.html"));
    // The frame's load event comes after its images have loaded or failed. A broken image is also
    // complete, so only a natural width above 0 counts as shown. The result is put into an
    // attribute because the browser is asked to print the finished document.
    writeFile(check,
        "<html><body><iframe id=f width=1000 height=800 "
        "src=\"Sample%20Photos/index.html\"></iframe>"
        "<script>document.getElementById('f').onload = function () {"
        "  var images = this.contentDocument.images, shown = 0;"
        "  for (var i = 0; i < images.length; ++i)"
        "    if (images[i].complete && images[i].naturalWidth > 0) ++shown;"
        "  document.body.setAttribute('data-result', 'images ' + images.length + ' shown ' + "
        "shown);"
        "};</script></body></html>");
    const QStringList common = { QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
        QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
        QStringLiteral("--disable-dev-shm-usage"),
        QStringLiteral("--user-data-dir=") + dir.filePath(QStringLiteral("profile")) };
    // The script reads the document inside the frame, which Chromium refuses between file: pages
    // unless file access is allowed. The time budget lets the page finish loading before its
    // document is printed.
    QProcess browser;
    browser.start(chromium,
        common
            + QStringList { QStringLiteral("--allow-file-access-from-files"),
                QStringLiteral("--virtual-time-budget=10000"), QStringLiteral("--dump-dom"),
                QUrl::fromLocalFile(check).toString() });
    ASSERT_TRUE(browser.waitForFinished(120000));
    const QByteArray dom = browser.readAllStandardOutput();
    if (!dom.contains("<iframe")) {
        // The browser itself could not run here (a sandbox or display it
        // needs); that says nothing about the album.
        GTEST_SKIP() << "chromium did not render a page: "
                     << browser.readAllStandardError().right(400).constData();
    }
    EXPECT_TRUE(dom.contains("data-result=\"images 6 shown 6\"")) << dom.right(300).constData();

    const QString shot = QStringLiteral(ORVELLA_BUILD_DIR "/album-screenshot.png");
    // Removed first so that a picture left by an earlier run cannot pass for the one made now.
    QFile::remove(shot);
    browser.start(chromium,
        common
            + QStringList { QStringLiteral("--window-size=1000,800"),
                QStringLiteral("--screenshot=") + shot, QUrl::fromLocalFile(pagePath).toString() });
    ASSERT_TRUE(browser.waitForFinished(120000));
    const Result<Picture> screenshot = LoadPictureFile(shot);
    ASSERT_TRUE(screenshot.ok());
    EXPECT_EQ(screenshot->size(), QSize(1000, 800));
}
