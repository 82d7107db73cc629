/*
 * Checks where a thumbnail is written and what the save does there. The first tests call the path
 * and folder functions alone: a table of settings and source names is turned into output paths,
 * and folders are made, or fail to be made, in a temporary directory. The later tests share a
 * fixture that holds one real photograph and a job. They load the working picture with GetThumb,
 * save it with SaveThumb, then look at the result, the messages the host recorded and the files on
 * disk.
 */
#include "jobs/outputnaming.h"

#include "imaging/imageloader.h"
#include "imaging/thumbnail.h"
#include "jobs/failuremessages.h"
#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

TEST(OutputNaming, NamesFollowTheFolderPrefixAndSuffixRules)
{
    // Without the switch the last four characters of the source name give way to ".jpg", whatever
    // they are: "MyPhoto.JPG" leaves "MyPhoto", but "photo.jpeg" leaves "photo.", hence the two
    // dots. Backslashes in the folder come out as slashes, and a leading one means below the image
    // folder, while a leading slash stands for an absolute path.
    const struct
    {
        // Rows that leave out the last value run with the switch off.
        QString curDir, outDir, prefix, suffix, curFile, expected;
        bool allFormats = false;
    } cases[] = {
        { "/pics/", "\\index\\", "", "", "MyPhoto.JPG", "/pics/index/MyPhoto.jpg" },
        { "/pics", "\\index\\", "", "", "MyPhoto.JPG", "/pics/index/MyPhoto.jpg" },
        { "/pics/", "/home/u/MyPhotos\\MyThumbs\\", "T", "2", "MyPhoto.JPG",
            "/home/u/MyPhotos/MyThumbs/TMyPhoto2.jpg" },
        { "/pics/", "\\", "", "", "a.jpg", "/pics/a.jpg" }, // replaces the source
        { "/pics/", "\\index\\", "", "", "photo.jpeg", "/pics/index/photo..jpg" },
        { "/pics/", "\\index\\", "", "", "scan.bmp", "/pics/index/scan.jpg" },
        { "/pics/", "\\index\\", "", "", "anim.GIF", "/pics/index/anim.jpg" },
        { "/pics/", "/out/thumbs", "", "", "a.jpg", "/out/thumbsa.jpg" }, // no trailing separator
        { "/pics/", "\\small thumbs\\", "(", ")", "x.jpg", "/pics/small thumbs/(x).jpg" },
        { "/pics/", "thumbs\\", "", "", "x.jpg",
            "/pics/thumbs/x.jpg" }, // relative: below the images
        { "/pics/", "", "t", "", "x.jpg", "/pics/tx.jpg" }, // empty: the image folder
        // With the more-formats switch a longer image extension goes whole.
        { "/pics/", "\\index\\", "", "", "photo.jpeg", "/pics/index/photo.jpg", true },
        { "/pics/", "\\index\\", "t", "s", "IMG_1.HEIC", "/pics/index/tIMG_1s.jpg", true },
        { "/pics/", "\\index\\", "", "", "scan.tif", "/pics/index/scan.jpg", true },
        { "/pics/", "\\index\\", "", "", "notes.text", "/pics/index/notes..jpg", true },
    };

    for (const auto &c : cases) {
        Settings settings;
        settings.CurDir = c.curDir;
        settings.OutDir = c.outDir;
        settings.OutPrefix = c.prefix;
        settings.OutSuffix = c.suffix;
        settings.allFormats = c.allFormats;

        EXPECT_EQ(outputFilePath(settings, c.curFile), c.expected) << qPrintable(c.curFile);
    }
}

TEST(OutputNaming, MissingFoldersAreCreatedLevelByLevel)
{
    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("MyPhotos/MyThumbs/"));
    const QString noSlash = dir.filePath(QStringLiteral("Other/thumbs"));

    ASSERT_TRUE(createOutputFolder(deep).ok());
    // Only the part up to the last slash is taken as folders, so this makes "Other" alone.
    ASSERT_TRUE(createOutputFolder(noSlash).ok());

    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Other"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(noSlash)); // it begins the file name, it is no folder
}

TEST(OutputNaming, AFolderThatCannotBeCreatedGivesTheErrorNumberTextAndFolder)
{
    QTemporaryDir dir;
    // A plain file in the place of the first level makes the level below it impossible to create,
    // whatever rights the user running the test has.
    writeFile(dir.filePath(QStringLiteral("blocker")), "a file where a folder should go");

    const Result<void> result = createOutputFolder(dir.filePath(QStringLiteral("blocker/index/")));

    ASSERT_FALSE(result.ok());
    // 20 is ENOTDIR, and the words after it are the system's own for that number. The folder named
    // is the whole path asked for, not the level that failed.
    EXPECT_EQ(failureText(result.error()),
        QStringLiteral("An error has occured: 20\rNot a directory\rThe folder \"%1\" could not be "
                       "made.")
            .arg(dir.filePath(QStringLiteral("blocker/index/"))));
}

class SaveThumbTest : public testing::Test
{
protected:
    void SetUp() override
    {
        settings = jobSettings(dir.path());
        writeFile(dir.filePath(QStringLiteral("Photo.JPG")), encodeJpeg(gradientImage(800, 533)));
    }

    QTemporaryDir dir;
    Settings settings;
    WorkingPictures pictures;
    RecordingHost host;
    RunMemory run;
    // Must stay below the members it is built from, since members are initialised in the order of
    // declaration. The job sees later changes to them, which is why SetUp and the tests can still
    // alter the settings and fill the pictures.
    JobContext job { settings, QStringLiteral("Photo.JPG"), pictures, host, run, QString() };
};

TEST_F(SaveThumbTest, WritesTheWorkingPictureIntoTheCreatedOutputFolder)
{
    // SaveThumb writes what is in the working pictures, so they have to be filled first.
    ASSERT_TRUE(GetThumb(pictures, settings, job.CurFile).ok());

    const Result<SaveResult> result = SaveThumb(job);

    ASSERT_TRUE(result.ok());
    EXPECT_EQ(*result, SaveResult::Saved);
    const Result<Picture> saved = LoadPictureFile(dir.filePath(QStringLiteral("index/Photo.jpg")));
    ASSERT_TRUE(saved.ok());
    // The proportions of the 800 by 533 source are kept: 533 * 120 / 800 is 79.95, rounded to 80.
    EXPECT_EQ(saved->size(), QSize(120, 80));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(SaveThumbTest, AnUncreatableFolderEndsTheSaveBeforeAnythingIsWritten)
{
    writeFile(dir.filePath(QStringLiteral("index")), "not a folder");
    settings.OutDir = QStringLiteral("\\index\\sub\\");
    ASSERT_TRUE(GetThumb(pictures, settings, job.CurFile).ok());

    const Result<SaveResult> result = SaveThumb(job);

    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(failureText(result.error()).startsWith(QStringLiteral("An error has occured: ")));
    // Capitals sort before small letters here, so "Photo.JPG" comes first. "index" is still the
    // blocking file.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
        QStringList({ QStringLiteral("Photo.JPG"), QStringLiteral("index") }));
}

TEST_F(SaveThumbTest, AnEmptyWorkingPictureIsReportedAndNotWritten)
{
    const Result<SaveResult> result = SaveThumb(job); // nothing was ever loaded

    // The failed write is told to the user through the host, and the call itself still counts as
    // ok; only the value tells it from a save.
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(*result, SaveResult::NotWritten);
    EXPECT_EQ(host.texts(), QStringList(QStringLiteral("Failed to save to JPG")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("index/Photo.jpg"))));
}
