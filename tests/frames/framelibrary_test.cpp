/*
 * Creates category and frame folders in a temporary directory, lets FrameLibrary scan them and
 * checks the lists, the limits and the selection that follow. Category numbers passed to the
 * library start at 1 and frame positions at 0. The tests scan before they select or restore, and
 * both of these exchange the frame's folder with the rest of the program through
 * Settings::FramePath. The last test installs a package and expects a new scan that keeps the
 * current frame.
 */
#include "frames/framelibrary.h"

#include "jobs/packageinstall.h"

#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

class FrameLibraryTest : public testing::Test
{
protected:
    QString root() const { return m_dir.path() + QStringLiteral("/Frames/"); }

    // The category folder is made even for an empty list, which gives a category without frames.
    // Existing folders are no error to mkpath, so a later call can add frames to a category.
    void addFrames(const QString &category, const QStringList &frames)
    {
        QDir().mkpath(root() + category);
        for (const QString &frame : frames)
            QDir().mkpath(root() + category + QLatin1Char('/') + frame);
    }

    FrameLibrary::Scan scan() { return library.LoadBorders(m_dir.path()); }

    QStringList framesOf(int category) const
    {
        QStringList names;
        // Counts up until the library returns an empty name, its answer for a position past the
        // end. A category that was not filled therefore gives an empty list.
        for (int p = 0; !library.FrameNameAt(category, p).isEmpty(); ++p)
            names << library.FrameNameAt(category, p);
        return names;
    }

    QTemporaryDir m_dir;
    FrameLibrary library;
    Settings settings;
};

} // namespace

TEST_F(FrameLibraryTest, CategoriesAndFramesAreFoldersSortedWithoutRegardToCase)
{
    addFrames(QStringLiteral("b"),
        { QStringLiteral("zig"), QStringLiteral("Alpha"), QStringLiteral("beta") });
    addFrames(QStringLiteral("A"), { QStringLiteral("one") });
    addFrames(QStringLiteral("c"), {});
    writeFile(root() + QStringLiteral("notes.txt"), "a file in the root");
    writeFile(root() + QStringLiteral("b/readme.txt"), "a file in a category");

    EXPECT_EQ(scan(), FrameLibrary::Scan::Complete);

    EXPECT_EQ(library.categoryNames(), QStringList({ "A", "b", "c" }));
    EXPECT_EQ(framesOf(1), QStringList({ "one" }));
    EXPECT_EQ(framesOf(2), QStringList({ "Alpha", "beta", "zig" }));
    EXPECT_EQ(framesOf(3), QStringList()); // listed, but no submenu
    EXPECT_EQ(library.FrameNameAt(11, 0), QString());
    // Counts from 0, unlike the category numbers: 0 is the first name in the list, and an empty
    // library gives -1.
    EXPECT_EQ(library.shownCategory(), 0);
}

TEST_F(FrameLibraryTest, AMissingLibraryFolderIsCreatedAndEmpty)
{
    scan();

    EXPECT_TRUE(QFileInfo(root()).isDir());
    EXPECT_TRUE(library.categoryNames().isEmpty());
    EXPECT_EQ(library.shownCategory(), -1);
}

TEST_F(FrameLibraryTest, AnEleventhCategoryWithFramesEndsTheScanWithAMessage)
{
    // Padded to two digits, cat00 to cat09, so that cat10 sorts last and is the eleventh category
    // met.
    for (int i = 0; i < 10; ++i)
        addFrames(QStringLiteral("cat%1").arg(i, 2, 10, QLatin1Char('0')), { QStringLiteral("f") });
    addFrames(QStringLiteral("cat10"), {});

    const FrameLibrary::Scan first = scan();
    const QStringList withoutFrame = library.categoryNames();
    addFrames(QStringLiteral("cat10"), { QStringLiteral("f") });
    const FrameLibrary::Scan second = scan();

    // A category without frames does not count against the limit of ten, so eleven names are fine
    // here.
    EXPECT_EQ(withoutFrame.size(), 11);
    EXPECT_EQ(first, FrameLibrary::Scan::Complete);
    EXPECT_EQ(second, FrameLibrary::Scan::TooManyCategories);
    // After the scan breaks off no names are offered, but the frames already read for the first
    // ten categories can still be asked for.
    EXPECT_TRUE(library.categoryNames().isEmpty());
    EXPECT_EQ(framesOf(10), QStringList({ "f" }));
}

TEST_F(FrameLibraryTest, ACategoryHoldsAtMost251FramesAndEndsTheScanThere)
{
    QStringList many;
    // Three digits make name order equal to number order, so the 251st frame is frame250.
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("frame%1").arg(i, 3, 10, QLatin1Char('0'));
    addFrames(QStringLiteral("Big"), many);
    addFrames(QStringLiteral("Later"), { QStringLiteral("x") });

    scan();

    EXPECT_EQ(framesOf(1).size(), 251);
    EXPECT_EQ(framesOf(1).last(), QStringLiteral("frame250"));
    // The full category ends the reading of frames for the whole library: "Later" keeps its name
    // in the list but gets no frames.
    EXPECT_EQ(framesOf(2), QStringList());
    EXPECT_EQ(library.categoryNames(), QStringList({ "Big", "Later" }));
}

TEST_F(FrameLibraryTest, TheSavedFrameIsRestoredByNameWithTheFirstCategoryWinning)
{
    addFrames(QStringLiteral("Modern"),
        { QStringLiteral("Brushed Steel"), QStringLiteral("Knit Roses") });
    scan();
    settings.FramePath = m_dir.path() + QStringLiteral("/Frames/Modern/Knit Roses/");

    library.RestoreFrameSelection(settings);

    EXPECT_EQ(library.CurCat(), 1);
    // Position 1, because "Brushed Steel" sorts before "Knit Roses".
    EXPECT_EQ(library.CurFrame(), 1);
    EXPECT_EQ(settings.FramePath, root() + QStringLiteral("Modern/Knit Roses/"));

    // "Classic" sorts before "Modern" and now holds a frame of the same name. The saved path still
    // points into Modern, but restoring goes by the frame's own name, so the selection and
    // FramePath move to Classic.
    addFrames(QStringLiteral("Classic"), { QStringLiteral("Knit Roses") });
    scan();
    library.RestoreFrameSelection(settings);

    EXPECT_EQ(library.CurCat(), 1);
    EXPECT_EQ(library.category(1).name, QStringLiteral("Classic"));
    EXPECT_EQ(settings.FramePath, root() + QStringLiteral("Classic/Knit Roses/"));
    EXPECT_EQ(library.shownCategory(), 0);
}

TEST_F(FrameLibraryTest, SelectingAgainOrRestoringAnUnknownFrameKeepsFramePath)
{
    addFrames(QStringLiteral("Modern"), { QStringLiteral("Simple Mat") });
    scan();
    settings.FramePath = QStringLiteral("/elsewhere/Gone/");

    library.SelectFrame(-1, 0, settings); // nothing selected yet
    library.RestoreFrameSelection(settings);

    EXPECT_EQ(settings.FramePath, QStringLiteral("/elsewhere/Gone/"));
    // 0 means that no category is selected, since real ones start at 1.
    EXPECT_EQ(library.CurCat(), 0);

    library.SelectFrame(1, 0, settings);
    settings.FramePath.clear();
    // With -1 the current frame is selected again and the position 7 is ignored. The cleared path
    // is thereby filled in from the library's own selection.
    library.SelectFrame(-1, 7, settings);

    EXPECT_EQ(settings.FramePath, root() + QStringLiteral("Modern/Simple Mat/"));
}

TEST_F(FrameLibraryTest, InstallingPackagesRescansAndKeepsTheCurrentFrame)
{
    addFrames(QStringLiteral("Modern"), { QStringLiteral("Knit Roses") });
    scan();
    settings.FramePath = root() + QStringLiteral("Modern/Knit Roses/");
    library.RestoreFrameSelection(settings);
    // A package bringing a category that sorts first, with one frame.
    writeFile(m_dir.filePath(QStringLiteral("new.cfp")),
        QByteArray("Tester\tFlowers\tFrames\\Autumn\\\t0\tLeaves\\S_L.bmp\t") + '\0' + "xy");
    // Keeps the texts so the test can see that nothing was reported; the host's other calls stay
    // as the base class has them.
    class QuietInstallHost : public PackageInstallHost
    {
    public:
        void showMessage(MessageIcon, const QString &text, const QString &) override
        {
            shown << text;
        }
        QStringList shown;
    } packageHost;

    const PackageInstallSummary summary
        = installFramePackages(m_dir.path(), library, settings, packageHost);

    EXPECT_EQ(summary.packagesUnpacked, 1);
    EXPECT_TRUE(packageHost.shown.isEmpty());
    EXPECT_EQ(library.categoryNames(), QStringList({ "Autumn", "Modern" }));
    EXPECT_EQ(library.FrameNameAt(1, 0), QStringLiteral("Leaves"));
    // "Autumn" pushes "Modern" from 1 to 2, so the selection has to be found again by name after
    // the scan; keeping the old number would select the new frame.
    EXPECT_EQ(library.CurCat(), 2);
    EXPECT_EQ(settings.FramePath, root() + QStringLiteral("Modern/Knit Roses/"));
}
