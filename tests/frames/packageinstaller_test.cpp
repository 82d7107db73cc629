/*
 * Runs ExtractPackages on packages built in memory and checks the files on disk, the calls the
 * host receives and the messages meant for the user. The program folder sits one level below a
 * temporary root, so tree() also shows a file that escaped it. A test adds packages, calls extract
 * and compares the result. Finished packages are deleted, damaged ones renamed and those with
 * failed writes kept, so the packages left behind are part of what is expected. Nothing in the
 * fixture clears the host's lists between runs; a test that extracts repeatedly clears those it
 * compares.
 */
#include "jobs/packageinstall.h"

#include "frames/packagereader.h"

#include "support/fixtures.h"
#include "support/packagefixtures.h"
#include "support/qtprinters.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// Records every call, in one list for the window's three lines.
class InstallHost : public PackageInstallHost
{
public:
    void showMessage(MessageIcon icon, const QString &text, const QString &) override
    {
        // Checked on every message, so the tests themselves compare only the texts.
        EXPECT_EQ(icon, MessageIcon::Exclamation);
        messages << text;
    }
    void status(const QString &currentFile) override { events << "status " + currentFile; }
    void progressLine(const QString &line) override { events << line; }
    void packageProgress(int value, int maximum) override
    {
        // The value counts entries from 0 and the maximum is the last index: two entries give
        // "0/1" and "1/1", a single one "0/0".
        events << QStringLiteral("progress %1/%2").arg(value).arg(maximum);
        m_lastEntry = value;
    }
    // A negative stopAtEntry never stops. With 1, the answer is false while entry 0 is shown and
    // turns true as soon as progress reports entry 1.
    bool stopRequested() const override { return stopAtEntry >= 0 && m_lastEntry >= stopAtEntry; }

    QStringList events;
    QStringList messages;
    int stopAtEntry = -1; // the user presses Cancel while this entry is shown

private:
    // Below every index, so a stop at entry 0 does not take effect before that entry has been
    // shown.
    int m_lastEntry = -1;
};

class PackageInstall : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("prog")));
        // Kept as a variable, not worked out from root each time, because the full-disk test
        // points it at another folder after SetUp.
        program = root.filePath(QStringLiteral("prog"));
    }

    void addPackage(const QString &name, const QByteArray &bytes)
    {
        writeFile(program + '/' + name, bytes);
    }

    QByteArray programFile(const QString &relative) { return readFile(program + '/' + relative); }

    // Every file and folder below the temporary root, which holds the program
    // folder: whatever escaped it shows here too.
    QStringList tree() const
    {
        QStringList paths;
        // Hidden entries are listed too, so a leftover whose name begins with a dot would fail a
        // comparison.
        QDirIterator it(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << QDir(root.path()).relativeFilePath(it.next());
        // The iterator promises no order. Expected lists must follow this plain sort, in which
        // capitals come before small letters: "prog/Frames" before "prog/notes.txt".
        paths.sort();
        return paths;
    }

    PackageInstallSummary extract(const PackageInstallOptions &options = {})
    {
        return ExtractPackages(program, host, options);
    }

    QTemporaryDir root;
    QString program;
    InstallHost host;
};

} // namespace

TEST_F(PackageInstall, EachStepIsShownToTheHostInOrder)
{
    // The names are Windows-1252 bytes: \xe9 is é and \x80 is €. Both must arrive as those
    // characters, in the file names as well as in the status lines.
    addPackage("a.cfp",
        makePackage("Frames\\Caf\xe9\\", { { "K\\S_L.bmp", "AB" }, { "\x80.bmp", "C" } },
            "Knit Roses", "Pack 1"));

    const PackageInstallSummary summary = extract();

    // The status shows the entry's path as the package spells it, backslash included and without
    // the destination in front.
    EXPECT_EQ(host.events,
        QStringList({ "status Reading Archive Index", "Currently extracting Knit Roses from Pack 1",
            "status K\\S_L.bmp", "progress 0/1", "status €.bmp", "progress 1/1", "status Done" }));
    EXPECT_EQ(programFile("Frames/Café/K/S_L.bmp"), "AB");
    EXPECT_EQ(programFile("Frames/Café/€.bmp"), "C");
    EXPECT_FALSE(QFileInfo::exists(program + "/a.cfp"));
    EXPECT_EQ(summary.packagesUnpacked, 1);
    EXPECT_EQ(summary.filesWritten, 2);
    EXPECT_FALSE(summary.cancelled);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(PackageInstall, SizeTextGivesFilesOfThatSizePlusOneByte)
{
    // The index holds each length less one: "0" is one byte, "-1" none and "999" a thousand. The
    // last entry gives no size text, so makePackage works out "3" for "tail"; any miscount before
    // it would shift its data.
    addPackage("a.cfp",
        makePackage("",
            { { "one.bmp", "Z", "0" }, { "empty.bmp", "", "-1" },
                { "thousand.bmp", filler(1000), "999" }, { "after.bmp", "tail" } }));

    extract();

    EXPECT_EQ(programFile("one.bmp"), "Z");
    EXPECT_TRUE(QFileInfo(program + "/empty.bmp").isFile());
    EXPECT_EQ(programFile("empty.bmp"), "");
    EXPECT_EQ(programFile("thousand.bmp"), filler(1000));
    EXPECT_EQ(programFile("after.bmp"), "tail");
}

TEST_F(PackageInstall, PackagesAreUnpackedInNameOrderEachIntoItsDestination)
{
    // Added before a.cfp, and with its suffix in capitals: the package must still be recognised,
    // and still come second.
    addPackage(
        "b.CFP", makePackage("Frames\\Classic\\", { { "Oak\\S_T.bmp", "classic" } }, "Oak", "B"));
    addPackage(
        "a.cfp", makePackage("Frames\\Modern\\", { { "Knit\\S_T.bmp", "modern" } }, "Knit", "A"));
    writeFile(program + "/notes.txt", "not a package");

    const PackageInstallSummary summary = extract();

    EXPECT_EQ(host.events.filter("Currently extracting"),
        QStringList({ "Currently extracting Knit from A", "Currently extracting Oak from B" }));
    EXPECT_EQ(tree(),
        QStringList({ "prog", "prog/Frames", "prog/Frames/Classic", "prog/Frames/Classic/Oak",
            "prog/Frames/Classic/Oak/S_T.bmp", "prog/Frames/Modern", "prog/Frames/Modern/Knit",
            "prog/Frames/Modern/Knit/S_T.bmp", "prog/notes.txt" }));
    EXPECT_EQ(programFile("Frames/Classic/Oak/S_T.bmp"), "classic");
    EXPECT_EQ(programFile("Frames/Modern/Knit/S_T.bmp"), "modern");
    EXPECT_EQ(summary.packagesUnpacked, 2);
}

TEST_F(PackageInstall, MissingFoldersAreCreatedLevelByLevelUsingThoseThatExist)
{
    // Parents come first in each list, because mkdir makes a single level and fails when the one
    // above is absent.
    const QStringList existing[] = { {}, { "F" }, { "F", "F/ab" } };

    for (const QStringList &folders : existing) {
        // Without a fresh program folder, the later rounds would find the folders the first one
        // made and test nothing new.
        QDir(program).removeRecursively();
        QDir().mkpath(program);
        for (const QString &folder : folders)
            QDir(program).mkdir(folder);
        addPackage("a.cfp", makePackage("F\\ab\\", { { "x\\S_L.bmp", "left" } }));

        extract();

        EXPECT_EQ(tree(),
            QStringList({ "prog", "prog/F", "prog/F/ab", "prog/F/ab/x", "prog/F/ab/x/S_L.bmp" }))
            << qPrintable(folders.join(','));
        EXPECT_EQ(programFile("F/ab/x/S_L.bmp"), "left");
    }
}

TEST_F(PackageInstall, AnExistingLongerFileIsReplacedEntirely)
{
    // Were the file written over without being cut, 495 of these 500 bytes would remain behind
    // "short".
    writeFile(program + "/S_L.bmp", filler(500, 'A'));
    addPackage("a.cfp", makePackage("", { { "S_L.bmp", "short" } }));

    extract();

    EXPECT_EQ(programFile("S_L.bmp"), "short");
}

TEST_F(PackageInstall, AnEmptyIndexWritesNothingAndDeletesThePackage)
{
    // Such a package is whole, just a header and the closing 0 byte, so it counts as unpacked and
    // is not reported as damaged.
    addPackage("a.cfp", makePackage("Frames\\", {}));

    const PackageInstallSummary summary = extract();

    EXPECT_EQ(tree(), QStringList({ "prog" }));
    EXPECT_EQ(summary.packagesUnpacked, 1);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(PackageInstall, CancelBeforeTheSecondEntryKeepsTheFirstFileAndEveryPackage)
{
    const QByteArray first = makePackage("", { { "one.bmp", "1" }, { "two.bmp", "2" } });
    addPackage("a.cfp", first);
    addPackage("b.cfp", makePackage("", { { "three.bmp", "3" } }));
    // Entries count from 0, so the stop comes after "progress 1/1" is shown and before two.bmp is
    // written.
    host.stopAtEntry = 1;

    const PackageInstallSummary summary = extract();

    EXPECT_TRUE(summary.cancelled);
    // The first package stays whole although one.bmp is out already, and the second is not begun.
    EXPECT_EQ(tree(), QStringList({ "prog", "prog/a.cfp", "prog/b.cfp", "prog/one.bmp" }));
    EXPECT_EQ(programFile("a.cfp"), first);
    // A cancelled run ends without the "status Done" of a complete one.
    EXPECT_EQ(host.events.last(), "progress 1/1");
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(PackageInstall, UnsafePathsAreReadPastAndTheFollowingEntriesStayRight)
{
    // Climbing paths, rooted paths and drive letters in both styles of writing, and finally a path
    // that ends in a backslash and so names no file.
    const QByteArray unsafe[] = { "..\\up.bmp", "a\\..\\..\\up2.bmp", "\\root.bmp", "/tmp/abs.bmp",
        "C:\\drive.bmp", "D:rel.bmp", "dir\\" };
    QList<FixtureEntry> entries;
    QStringList expectedTree = { "prog" };
    for (int i = 0; i < int(std::size(unsafe)); ++i) {
        // Each refused entry carries capitals and the good one after it small letters, with
        // lengths that change every round. In the first round "ABC" must be skipped for ok0.bmp to
        // hold "a"; data not passed over exactly would give it a capital.
        entries.append({ unsafe[i], filler(3 + i, 'A') });
        entries.append({ "ok" + QByteArray::number(i) + ".bmp", filler(1 + i) });
        expectedTree << QStringLiteral("prog/ok%1.bmp").arg(i);
    }
    addPackage("a.cfp", makePackage("", entries));
    addPackage(
        "b.cfp", makePackage("..\\", { { "escaped.bmp", "out" } })); // the destination escapes
    // Absolute entry paths stay absolute below a destination.
    addPackage("c.cfp",
        makePackage("Frames\\",
            { { "\\abs.bmp", "X" }, { "C:\\drive.bmp", "Y" }, { "/abs2.bmp", "Z" },
                { "kept.bmp", "K" } }));
    expectedTree << "prog/Frames"
                 << "prog/Frames/kept.bmp";

    extract();

    expectedTree.sort();
    // None of the three packages is in the expected tree: a refused path, unlike a failed write,
    // does not keep the package for another start.
    EXPECT_EQ(tree(), expectedTree);
    for (int i = 0; i < int(std::size(unsafe)); ++i)
        EXPECT_EQ(programFile(QStringLiteral("ok%1.bmp").arg(i)), filler(1 + i));
    EXPECT_EQ(programFile("Frames/kept.bmp"), "K");
    // One message for each package, in the order they are unpacked, however many of its paths were
    // refused.
    ASSERT_EQ(host.messages.size(), 3);
    EXPECT_TRUE(host.messages[0].startsWith("These files of the frame package \"a.cfp\" were not "
                                            "unpacked, because their paths do not lead below the "
                                            "program folder:\r..\\up.bmp\ra\\..\\..\\up2.bmp\r"));
    EXPECT_TRUE(host.messages[1].endsWith("program folder:\r..\\escaped.bmp"));
    // Paths are reported with the destination put in front unchanged, hence the two backslashes in
    // a row where the entry began with one of its own.
    EXPECT_TRUE(host.messages[2].endsWith(
        "program folder:\rFrames\\\\abs.bmp\rFrames\\C:\\drive.bmp\rFrames\\/abs2.bmp"));
}

// Whether a link leads out or stays inside can change between looking and
// writing, so no link on the way is followed at all.
TEST_F(PackageInstall, ALinkOnTheWayIsNotFollowed)
{
    QDir(root.path()).mkdir("outside");
    QDir(program).mkdir("Real");
    QFile::link(root.filePath("outside"), program + "/Frames");
    // The target does not exist, so following this link would create new.bmp in the outside
    // folder.
    QFile::link(root.filePath("outside/new.bmp"), program + "/dangling.bmp");
    // This link leads to a folder of the program itself and is refused all the same.
    QFile::link(program + "/Real", program + "/Inside");
    addPackage("a.cfp",
        makePackage("",
            { { "Frames\\x.bmp", "1" }, { "Frames\\Modern\\y.bmp", "2" }, { "dangling.bmp", "3" },
                { "Inside\\z.bmp", "4" }, { "ok.bmp", "5" } }));

    extract();

    EXPECT_TRUE(QDir(root.filePath("outside")).isEmpty());
    EXPECT_TRUE(QDir(program + "/Real").isEmpty());
    EXPECT_EQ(programFile("ok.bmp"), "5");
    // The refused dangling.bmp shows that a link in the file's own place counts as well.
    // TreeFiles::writeFile differs here: it replaces such a link.
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].endsWith(
        "\rFrames\\x.bmp\rFrames\\Modern\\y.bmp\rdangling.bmp\rInside\\z.bmp"));
}

// Someone who can write the program folder swaps a folder of the entry's path
// for a link to elsewhere after the path was checked: the file still lands
// in the folder that was checked, never at the link's target.
TEST_F(PackageInstall, AFolderSwappedForALinkWhileWritingDoesNotLeadOutside)
{
    // The folder has to exist for the test to mean anything: a write that looked the path up again
    // would then succeed here instead of failing.
    QDir(root.path()).mkpath("outside/Modern");
    QDir(program).mkpath("Frames/Modern");
    addPackage("a.cfp", makePackage("Frames\\Modern\\", { { "x.bmp", "frame" } }));
    PackageInstallOptions options;
    // The hook stands in for the other user: it runs once the folder has been checked and before
    // the file is written.
    options.beforeWriting = [&](const QString &) {
        QDir(program).rename("Frames", "Frames.old");
        QFile::link(root.filePath("outside"), program + "/Frames");
    };

    extract(options);

    EXPECT_TRUE(QDir(root.filePath("outside/Modern")).isEmpty());
    // The renamed folder is still the one that was checked, so the file turns up under its new
    // name.
    EXPECT_EQ(programFile("Frames.old/Modern/x.bmp"), "frame");
}

TEST_F(PackageInstall, ADamagedPackageIsReportedAndSetAsideOnce)
{
    const QByteArray good = makePackage("", { { "a.bmp", "AB" }, { "b.bmp", "CDE" } });
    const struct
    {
        QByteArray bytes;
        QString damage;
    } cases[] = {
        // cut inside the header
        { good.left(8), "The package ends inside its header." },
        // cut inside the index
        { good.left(good.indexOf("\tb.bmp")), "The package ends inside its index." },
        // cut inside the data: nothing of it is written
        { good.chopped(1), "The package ends inside the data of entry 2 (b.bmp)." },
        // a size that is no number
        { makePackage("", { { "a.bmp", "AB", "two" } }),
            "The size of entry 1 is not a number: \"two\"." },
    };

    for (const auto &c : cases) {
        QDir(program).removeRecursively();
        QDir().mkpath(program);
        host.messages.clear();
        addPackage("pack.cfp", c.bytes);
        // A sound package after the damaged one, to show that the damage does not end the run.
        addPackage("z.cfp", makePackage("", { { "z.bmp", "after" } }));

        const PackageInstallSummary first = extract();
        // The second run must find nothing to do, since the new name no longer ends in .cfp.
        const PackageInstallSummary second = extract();

        // The host is not cleared between the two runs, so a single message here means that the
        // second run added none.
        EXPECT_EQ(host.messages,
            QStringList("The frame package \"pack.cfp\" is damaged and cannot be unpacked. "
                + c.damage
                + "\rIt has been renamed to \"pack.cfp.broken\" and will not be "
                  "unpacked again."));
        // a.bmp is absent even where only the last byte of b.bmp is cut off and its own data is
        // complete. The whole package is therefore checked before its first file is written.
        EXPECT_EQ(tree(), QStringList({ "prog", "prog/pack.cfp.broken", "prog/z.bmp" }));
        EXPECT_EQ(programFile("pack.cfp.broken"), c.bytes);
        EXPECT_EQ(first.problems, host.messages);
        EXPECT_TRUE(second.problems.isEmpty());
    }
}

TEST_F(PackageInstall, ASetAsideNameAlreadyTakenGetsANumber)
{
    writeFile(program + "/pack.cfp.broken", "an earlier one");
    addPackage("pack.cfp", "cut");

    extract();

    EXPECT_EQ(programFile("pack.cfp.broken"), "an earlier one");
    // The number goes in front of the last suffix and starts at 2, and the earlier file is left
    // alone. The text "cut" holds no tab, so it is damaged inside its header.
    EXPECT_EQ(programFile("pack.cfp.2.broken"), "cut");
}

TEST_F(PackageInstall, FilesThatCannotBeWrittenAreReportedAndThePackageStays)
{
    writeFile(program + "/blocker", "a file where a folder should go");
    QDir(program).mkdir("taken.bmp"); // a folder where a file should go
    const QByteArray bytes = makePackage(
        "", { { "blocker\\deep\\a.bmp", "1" }, { "taken.bmp", "2" }, { "ok.bmp", "3" } });
    addPackage("a.cfp", bytes);
    addPackage("b.cfp", makePackage("", { { "b.bmp", "4" } }));

    const PackageInstallSummary summary = extract();

    // Both failures share one message, each line with its own reason. The good entry of the same
    // package is written nevertheless, and will be again at the next start because the package
    // stays.
    EXPECT_EQ(host.messages,
        QStringList("These files of the frame package \"a.cfp\" could not be written:\r"
                    "blocker\\deep\\a.bmp: \"blocker\" is a file, not a folder\r"
                    "taken.bmp: a folder of that name is in the way\r"
                    "The package stays in the program folder and is unpacked again at the "
                    "next start."));
    EXPECT_EQ(programFile("ok.bmp"), "3");
    EXPECT_EQ(programFile("b.bmp"), "4");
    EXPECT_EQ(programFile("a.cfp"), bytes);
    EXPECT_FALSE(QFileInfo::exists(program + "/b.cfp"));
    // Only b.cfp counts; a package with a failed write is not unpacked, even though ok.bmp came
    // out of it.
    EXPECT_EQ(summary.packagesUnpacked, 1);
}

// Running as root, no permission bit keeps a file from being deleted: the
// deletion is replaced instead.
TEST_F(PackageInstall, APackageThatCannotBeDeletedIsUnpackedOnceAndReported)
{
    addPackage("a.cfp", makePackage("", { { "a.bmp", "1" } }, "Roses", "Pack"));
    PackageInstallOptions options;
    // False tells the installer that the deletion failed; the file itself is never touched.
    options.removePackage = [](const QString &) { return false; };

    const PackageInstallSummary summary = extract(options);

    EXPECT_EQ(host.events,
        QStringList({ "status Reading Archive Index", "Currently extracting Roses from Pack",
            "status a.bmp", "progress 0/0", "status Done" }));
    EXPECT_EQ(host.messages,
        QStringList("The frame package \"a.cfp\" has been unpacked but cannot be deleted. "
                    "Please delete it, or it is unpacked again at the next start."));
    EXPECT_EQ(programFile("a.bmp"), "1");
    EXPECT_TRUE(QFileInfo::exists(program + "/a.cfp"));
    // Every file was written, yet the count covers only packages that are also gone.
    EXPECT_EQ(summary.packagesUnpacked, 0);
}

TEST_F(PackageInstall, EntriesThatWouldReplaceTheProgramOrItsSettingsAreRefused)
{
    writeFile(program + "/orvella", "the program");
    writeFile(program + "/Orvella.ini", "the settings");
    // A link back to the program folder gives the settings file a second path, which a comparison
    // of names alone would miss.
    QFile::link(program, program + "/Self");
    addPackage("a.cfp",
        makePackage("",
            { { "orvella", "X" }, { "ORVELLA.INI", "Y" }, { "Self\\Orvella.ini", "Z" },
                { "Frames\\Orvella.ini", "in a frame" }, { "ok.bmp", "K" } }));
    PackageInstallOptions options;
    // The installer learns from this option which file is the running program.
    options.executable = program + "/orvella";

    const PackageInstallSummary summary = extract(options);

    EXPECT_EQ(programFile("orvella"), "the program");
    EXPECT_EQ(programFile("Orvella.ini"), "the settings");
    // Only the settings file directly in the program folder is protected; the same name deeper
    // down is an ordinary file.
    EXPECT_EQ(programFile("Frames/Orvella.ini"), "in a frame");
    EXPECT_EQ(programFile("ok.bmp"), "K");
    // The two reasons make one message, parted by an empty line. Self\Orvella.ini is listed under
    // the first, because the link stops it before its name matters, and ORVELLA.INI under the
    // second, as letter case makes no difference.
    EXPECT_EQ(host.messages,
        QStringList("These files of the frame package \"a.cfp\" were not unpacked, because their "
                    "paths do not lead below the program folder:\rSelf\\Orvella.ini\r\r"
                    "These files of the frame package \"a.cfp\" were not unpacked, because they "
                    "would replace the program itself or its settings file:\r"
                    "orvella\rORVELLA.INI"));
    EXPECT_EQ(summary.packagesUnpacked, 1); // refused like "..": the package goes
}

TEST_F(PackageInstall, APathInAnotherLetterCaseLandsInWhatExists)
{
    QDir(program).mkpath("Frames/Modern/Knit");
    writeFile(program + "/Frames/Modern/Knit/S_L.bmp", "old");
    addPackage("a.cfp",
        makePackage(
            "frames\\MODERN\\", { { "knit\\s_l.bmp", "new" }, { "Lace\\S_T.bmp", "top" } }));

    extract();

    // Names that exist keep their spelling on disk, so no second "frames" or "MODERN" appears
    // beside them. Lace is new and is made as the package spells it.
    EXPECT_EQ(tree(),
        QStringList({ "prog", "prog/Frames", "prog/Frames/Modern", "prog/Frames/Modern/Knit",
            "prog/Frames/Modern/Knit/S_L.bmp", "prog/Frames/Modern/Lace",
            "prog/Frames/Modern/Lace/S_T.bmp" }));
    EXPECT_EQ(programFile("Frames/Modern/Knit/S_L.bmp"), "new");
    EXPECT_EQ(programFile("Frames/Modern/Lace/S_T.bmp"), "top");
}

// A full disk, on a small file system of its own (mounting needs root).
TEST_F(PackageInstall, AFileThatCannotBeWrittenWholeLeavesTheOldOneAsItWas)
{
    const QString disk = root.filePath("disk");
    const SmallDisk small(disk, "256k");
    if (!small.mounted())
        GTEST_SKIP() << "a small file system needs root";
    // From here on every helper that uses the program folder works on the small disk; tree() would
    // still list the root.
    program = disk;
    writeFile(program + "/S_L.bmp", "old");
    // Small data stays in the file's buffer until the commit; large data is
    // written at once: both must fail cleanly.
    const QByteArray bytes
        = makePackage("", { { "S_L.bmp", filler(8000) }, { "big.bmp", filler(100000) } });
    // The package has to be in place before the disk is filled, as there is no room for it
    // afterwards.
    addPackage("a.cfp", bytes);
    QFile fill(program + "/fill");
    // Unbuffered, so that each write reaches the disk at once and the loop ends at the first block
    // that does not fit whole.
    ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (fill.write(block) == block.size()) { }
    fill.close();

    extract();

    EXPECT_EQ(programFile("S_L.bmp"), "old");
    // The exact list shows that neither a partial big.bmp nor a visible temporary file is left
    // behind.
    EXPECT_EQ(QDir(program).entryList(QDir::Files, QDir::Name),
        QStringList({ "S_L.bmp", "a.cfp", "fill" }));
    EXPECT_EQ(programFile("a.cfp"), bytes);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith("These files of the frame package \"a.cfp\" could "
                                            "not be written:\rS_L.bmp: No space left on device\r"))
        << qPrintable(host.messages[0]);
    EXPECT_TRUE(host.messages[0].contains("\rbig.bmp: No space left on device\r"));
}

// The frame browser keeps a frame's preview beside its pieces as
// "preview.bmp" and draws it only when there is none: once a package changes
// the pieces, that preview shows the old frame. Only the previews of the
// frames whose pieces changed go; one the package brings is the new frame's.
TEST_F(PackageInstall, NewPiecesOfAFrameTakeItsOldPreviewAway)
{
    // Previews that have to outlive every case: a neighbouring frame's, one a level above the
    // frames, one in the program folder and one of a frame folder of the same name outside Frames.
    const QStringList others = { "Frames/Modern/Lace/preview.bmp", "Frames/Modern/preview.bmp",
        "preview.bmp", "Borders/Knit/preview.bmp" };
    // A piece counts only directly in a frame's folder, two levels below Frames:
    // Frames\Modern\S_L.bmp lies one level too high and Knit\x\S_L.bmp one too deep, so both leave
    // the old preview. The last two cases bring a preview of their own, which must survive the
    // pieces that follow it.
    const struct
    {
        const char *what;
        QList<FixtureEntry> entries;
        QByteArray knitPreview; // empty: gone
    } cases[] = {
        { "a piece replaced", { { "Frames\\Modern\\Knit\\S_L.bmp", "new" } }, {} },
        { "a new piece in another letter case", { { "frames\\MODERN\\knit\\c_tl.BMP", "new" } },
            {} },
        { "no piece, only notes", { { "Frames\\Modern\\Knit\\notes.txt", "text" } },
            "old preview" },
        { "pieces outside the frame library",
            { { "Borders\\Knit\\S_L.bmp", "new" }, { "Frames\\Modern\\S_L.bmp", "new" },
                { "S_L.bmp", "new" }, { "Frames\\Modern\\Knit\\x\\S_L.bmp", "new" } },
            "old preview" },
        { "a preview before the pieces",
            { { "Frames\\Modern\\Knit\\preview.bmp", "its preview" },
                { "Frames\\Modern\\Knit\\S_L.bmp", "new" } },
            "its preview" },
        { "a preview between the pieces",
            { { "Frames\\Modern\\Knit\\S_L.bmp", "new" },
                { "Frames\\Modern\\Knit\\Preview.BMP", "its preview" },
                { "Frames\\Modern\\Knit\\S_R.bmp", "new" } },
            "its preview" },
    };

    for (const auto &c : cases) {
        QDir(program).removeRecursively();
        const QStringList previews = QStringList(others) << "Frames/Modern/Knit/preview.bmp";
        for (const QString &preview : previews) {
            QDir().mkpath(QFileInfo(program + '/' + preview).path());
            writeFile(program + '/' + preview, "old preview");
        }
        writeFile(program + "/Frames/Modern/Knit/S_L.bmp", "old");
        addPackage("a.cfp", makePackage("", c.entries));

        extract();

        // In whatever letter case the package gave it.
        const QString knitFolder = program + "/Frames/Modern/Knit";
        // QDir's name filters ignore letter case unless told otherwise, so Preview.BMP is found as
        // well. Two spellings side by side would give two results and fail the count below.
        const QStringList found = QDir(knitFolder).entryList({ "preview.bmp" }, QDir::Files);
        ASSERT_EQ(found.size(), c.knitPreview.isEmpty() ? 0 : 1) << c.what;
        if (!found.isEmpty()) {
            EXPECT_EQ(readFile(knitFolder + '/' + found[0]), c.knitPreview) << c.what;
        }
        for (const QString &preview : others)
            EXPECT_EQ(programFile(preview), "old preview") << c.what << ' ' << qPrintable(preview);
        EXPECT_TRUE(host.messages.isEmpty()) << c.what;
    }
}

// A preview file in another letter case is still the frame's preview.
TEST_F(PackageInstall, AnOldPreviewInAnyLetterCaseGoes)
{
    QDir().mkpath(program + "/Frames/Modern/Knit");
    writeFile(program + "/Frames/Modern/Knit/PREVIEW.BMP", "old preview");
    // On a file system that tells letter case apart these are two files, and both must go, not
    // just the first that matches.
    writeFile(program + "/Frames/Modern/Knit/Preview.bmp", "old preview");
    addPackage("a.cfp", makePackage("Frames\\Modern\\", { { "Knit\\TP.bmp", "new" } }));

    extract();

    EXPECT_EQ(tree(),
        QStringList({ "prog", "prog/Frames", "prog/Frames/Modern", "prog/Frames/Modern/Knit",
            "prog/Frames/Modern/Knit/TP.bmp" }));
}

// Waiting packages are taken in the order every list of the program uses:
// without regard to letter case, "A" before "a" when that is all that differs.
TEST_F(PackageInstall, PackagesFollowTheProgramsNameOrder)
{
    // Each list is written in the order expected. By bare character codes the last two would come
    // out reversed: the long s, U+017F, lies after t, and the micro sign, U+00B5, before zeta,
    // U+03B6.
    const QStringList orders[] = {
        { "Knit.cfp", "knit.cfp", "KNIT2.cfp" }, { "B.cfp", "b.cfp", "C.CFP", "c.cfp" },
        { "\u017Fa.cfp", "t.cfp" }, // the long s is an s without regard to case
        { "\u03B6.cfp", "\u00B5.cfp" }, // the micro sign is a Greek mu, after zeta
    };

    for (const QStringList &names : orders) {
        QDir(program).removeRecursively();
        QDir().mkpath(program);
        host.events.clear();
        QStringList expected;
        // Made last first, so the folder's own order is no help.
        for (qsizetype i = names.size() - 1; i >= 0; --i) {
            // The place in the expected order serves both as the package's source, which the
            // progress line shows, and as the content of its file.
            const QByteArray number = QByteArray::number(i);
            addPackage(names[i], makePackage("", { { "order.bmp", number } }, "Frames", number));
        }
        for (qsizetype i = 0; i < names.size(); ++i)
            expected << QStringLiteral("Currently extracting Frames from %1").arg(i);

        extract();

        EXPECT_EQ(host.events.filter("Currently extracting"), expected)
            << qPrintable(names.join(' '));
        // All packages write the same file, so the last one taken wins: three names must leave
        // "2". This confirms on disk the order the events report.
        EXPECT_EQ(programFile("order.bmp"), QByteArray::number(names.size() - 1));
    }
}
