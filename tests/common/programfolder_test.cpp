// Where the program folder is, and how a per-user one is filled from the
// shipped data.
#include "common/programfolder.h"

#include "jobs/failuremessages.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace Orvella;
using namespace Orvella::Testing;

// chooseProgramFolder gets the facts about the disk as arguments, so the cases need no real
// folders. A writable folder without installed data is used itself and has nothing to copy; in the
// other cases the user's folder is chosen. Installed data outranks write access: root can write
// /usr/bin and still gets the user's folder.
TEST(ProgramFolder, InstalledCopiesAndReadOnlyFoldersUseTheUsersFolder)
{
    const QString user = QStringLiteral("/home/ann/.local/share/orvella");
    const struct
    {
        const char *what;
        QString executableFolder;
        bool writable;
        bool installedData;
        QString folder;
        // The source to fill the folder from. It is empty where the program's own folder is used,
        // and isPerUser() must be true exactly when it is not empty.
        QString shippedData;
    } cases[] = {
        { "build folder", "/src/orvella/build/bin", true, false, "/src/orvella/build/bin", "" },
        { "unpacked into the user's own folder", "/home/ann/orvella", true, false,
            "/home/ann/orvella", "" },
        { "installed", "/usr/bin", false, true, user, "/usr/share/orvella" },
        { "installed, run by root", "/usr/bin", true, true, user, "/usr/share/orvella" },
        { "installed below a prefix", "/opt/orvella/bin/", false, true, user,
            "/opt/orvella/share/orvella" },
        { "unpacked into a read-only folder", "/opt/orvella", false, false, user, "/opt/orvella" },
    };

    for (const auto &c : cases) {
        const ProgramFolderPlace place
            = chooseProgramFolder(c.executableFolder, c.writable, c.installedData, user);

        EXPECT_EQ(place.folder, c.folder) << c.what;
        EXPECT_EQ(place.shippedData, c.shippedData) << c.what;
        EXPECT_EQ(place.isPerUser(), !c.shippedData.isEmpty()) << c.what;
    }
}

namespace {

// writeFile, with the folders on the way made first.
void put(const QString &path, const QByteArray &data)
{
    // A failed ASSERT_TRUE returns from this helper only: the failure is recorded, but the calling
    // test runs on without the file.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << qPrintable(path);
    writeFile(path, data);
}

// Each test gets a fresh temporary folder with two trees in it, share/orvella as the shipped data
// and home/.local/share/orvella as the user's folder. SetUp fills only the shipped tree, so the
// user's folder does not exist until a test or fillProgramFolder makes it.
class FillProgramFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works with paths below
        // an invalid folder.
        ASSERT_TRUE(m_dir.isValid());
        ship(QStringLiteral("Frames/Modern/Knit Roses/S_L.bmp"), "left");
        ship(QStringLiteral("Frames/Modern/Knit Roses/TP.bmp"), "key");
        ship(QStringLiteral("Backgrounds/backgnd.jpg"), "pattern");
        ship(QStringLiteral("help/index.html"), "<html>");
    }

    QString shipped() const { return m_dir.filePath(QStringLiteral("share/orvella")); }
    QString user() const { return m_dir.filePath(QStringLiteral("home/.local/share/orvella")); }
    ProgramFolderPlace place() const { return { user(), shipped() }; }

    // Shipping a name a second time, with other contents, plays the part of a newer install.
    void ship(const QString &relative, const QByteArray &data)
    {
        put(shipped() + QLatin1Char('/') + relative, data);
    }
    QByteArray userFile(const QString &relative) const
    {
        return readFile(user() + QLatin1Char('/') + relative);
    }
    bool userHas(const QString &relative) const
    {
        return QFileInfo::exists(user() + QLatin1Char('/') + relative);
    }

    // Removes both trees when the fixture is destroyed at the end of each test.
    QTemporaryDir m_dir;
};

} // namespace

// Nothing of the user's folder exists yet, so the copy also has to make the nested folders, one
// with a space in its name.
TEST_F(FillProgramFolder, TheFirstStartCopiesEveryShippedFile)
{
    const Result<void> filled = fillProgramFolder(place());

    ASSERT_TRUE(filled.ok()) << qPrintable(failureText(filled.error()));
    EXPECT_EQ(userFile(QStringLiteral("Frames/Modern/Knit Roses/S_L.bmp")), "left");
    EXPECT_EQ(userFile(QStringLiteral("Frames/Modern/Knit Roses/TP.bmp")), "key");
    EXPECT_EQ(userFile(QStringLiteral("Backgrounds/backgnd.jpg")), "pattern");
    EXPECT_EQ(userFile(QStringLiteral("help/index.html")), "<html>");
}

TEST_F(FillProgramFolder, TheUsersOwnAndDeletedFilesStayAsTheyAre)
{
    // The user's file is there before the first fill, so the shipped file of the same name meets
    // it and must give way.
    put(user() + QStringLiteral("/Backgrounds/backgnd.jpg"), "mine");
    ASSERT_TRUE(fillProgramFolder(place()).ok());
    // Removed after a fill that had already offered it. The second fill must take the gap as the
    // user's wish, unlike a file that was never offered.
    QFile::remove(user() + QStringLiteral("/Frames/Modern/Knit Roses/TP.bmp"));

    const Result<void> again = fillProgramFolder(place());

    ASSERT_TRUE(again.ok()) << qPrintable(failureText(again.error()));
    EXPECT_EQ(userFile(QStringLiteral("Backgrounds/backgnd.jpg")), "mine");
    EXPECT_FALSE(userHas(QStringLiteral("Frames/Modern/Knit Roses/TP.bmp")));
    EXPECT_EQ(userFile(QStringLiteral("Frames/Modern/Knit Roses/S_L.bmp")), "left");
}

TEST_F(FillProgramFolder, ANewerInstallBringsItsNewFilesOnly)
{
    ASSERT_TRUE(fillProgramFolder(place()).ok());
    // Three changes between two fills: an offered file deleted by the user, a new shipped name,
    // and new contents under an old name. Only the new name may arrive.
    QFile::remove(user() + QStringLiteral("/help/index.html"));
    ship(QStringLiteral("Frames/Natural/Ivy/S_L.bmp"), "ivy");
    ship(QStringLiteral("Backgrounds/backgnd.jpg"), "a new pattern");

    ASSERT_TRUE(fillProgramFolder(place()).ok());

    EXPECT_EQ(userFile(QStringLiteral("Frames/Natural/Ivy/S_L.bmp")), "ivy");
    // Still the contents of the first fill: a changed shipped file does not update the copy the
    // user has.
    EXPECT_EQ(userFile(QStringLiteral("Backgrounds/backgnd.jpg")), "pattern");
    EXPECT_FALSE(userHas(QStringLiteral("help/index.html")));
}

TEST_F(FillProgramFolder, OnlyDataIsCopiedFromBesideAProgramInAReadOnlyFolder)
{
    // The shipped data of a copy in a read-only folder lies beside the
    // program, its settings and packages waiting there.
    ship(QStringLiteral("orvella"),
        "\x7f"
        "ELF");
    // The execute bit makes this look like a real program. Its literal is split after \x7f because
    // the E of ELF would otherwise be read as one more hex digit.
    QFile::setPermissions(shipped() + QStringLiteral("/orvella"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ship(QStringLiteral("Orvella.ini"), "80\r\n");
    // Upper case on purpose: a package must be recognised whatever the case of its ending, and the
    // next one even with a further ending behind it.
    ship(QStringLiteral("new.CFP"), "package");
    ship(QStringLiteral("old.cfp.broken"), "package");
    ship(QStringLiteral(".hidden"), "hidden");
    // The file's own name has no dot; being below a dot folder is enough to leave it out.
    ship(QStringLiteral("Frames/.cache/x"), "hidden");

    ASSERT_TRUE(fillProgramFolder(place()).ok());

    for (const char *left :
        { "orvella", "Orvella.ini", "new.CFP", "old.cfp.broken", ".hidden", "Frames/.cache/x" })
        EXPECT_FALSE(userHas(QString::fromLatin1(left))) << left;
    // Without this check, a fill that copied nothing at all would pass.
    EXPECT_TRUE(userHas(QStringLiteral("Frames/Modern/Knit Roses/S_L.bmp")));
}

TEST_F(FillProgramFolder, APortableCopyIsLeftAlone)
{
    // With no shipped data there is nothing to fill from: the call succeeds and does not even make
    // the folder.
    const ProgramFolderPlace portable { user(), QString() };

    EXPECT_TRUE(fillProgramFolder(portable).ok());

    EXPECT_FALSE(QFileInfo::exists(user()));
}

TEST_F(FillProgramFolder, WhatCannotBeCopiedIsReportedAndTriedAgainNextTime)
{
    // A file of the user's stands where the shipped Frames folder belongs;
    // for root too, no folder can be made below a file.
    put(user() + QStringLiteral("/Frames"), "not a folder");

    const Result<void> blocked = fillProgramFolder(place());

    ASSERT_FALSE(blocked.ok());
    EXPECT_TRUE(
        failureText(blocked.error()).contains(user() + QStringLiteral("/Frames/Modern/Knit Roses")))
        << qPrintable(failureText(blocked.error()));
    // The two shipped files below Frames, S_L.bmp and TP.bmp, match the count of 2.
    EXPECT_TRUE(failureText(blocked.error()).contains(QStringLiteral("2 problems in all")))
        << qPrintable(failureText(blocked.error()));
    // One blocked folder does not stop the rest from being copied.
    EXPECT_EQ(userFile(QStringLiteral("Backgrounds/backgnd.jpg")), "pattern");

    // A file that failed must not count as offered. If it did, the next fill would take it for one
    // the user deleted and never bring it.
    QFile::remove(user() + QStringLiteral("/Frames"));
    const Result<void> freed = fillProgramFolder(place());

    ASSERT_TRUE(freed.ok()) << qPrintable(failureText(freed.error()));
    EXPECT_EQ(userFile(QStringLiteral("Frames/Modern/Knit Roses/TP.bmp")), "key");
}

TEST_F(FillProgramFolder, AFolderThatCannotBeMadeIsReported)
{
    writeFile(m_dir.filePath(QStringLiteral("file")), "a file");
    const QString impossible = m_dir.filePath(QStringLiteral("file/orvella"));

    const Result<void> filled = fillProgramFolder({ impossible, shipped() });

    ASSERT_FALSE(filled.ok());
    EXPECT_TRUE(failureText(filled.error()).contains(impossible))
        << qPrintable(failureText(filled.error()));
}

// The list of offered files lies in a folder the user (or anyone able to
// write it) controls: a pipe or a link in its place must neither hang the
// start nor be written through.
TEST_F(FillProgramFolder, AnOfferedListThatIsNoRegularFileIsReportedAndOnlyMissingFilesCome)
{
    const struct
    {
        const char *what;
        std::function<bool(const QString &path)> make;
    } cases[] = {
        { "a named pipe nobody writes to",
            [](const QString &path) { return ::mkfifo(QFile::encodeName(path), 0600) == 0; } },
        // Never a link to a real device here: a test run as root that wrote
        // through it would replace the device.
        { "a link to a named pipe elsewhere",
            [&](const QString &path) {
                const QString pipe = m_dir.filePath(QStringLiteral("pipe"));
                return ::mkfifo(QFile::encodeName(pipe), 0600) == 0 && QFile::link(pipe, path);
            } },
    };

    for (const auto &c : cases) {
        // The folder left by the case before holds its list and copied files; with them in place,
        // neither the planting nor the check for missing files would start afresh.
        QDir(user()).removeRecursively();
        // The pipe lies outside the user's folder, and mkfifo fails on a name that exists.
        QFile::remove(m_dir.filePath(QStringLiteral("pipe")));
        // Also makes the user's folder, which has to exist before anything can be planted in it.
        put(user() + QStringLiteral("/Backgrounds/backgnd.jpg"), "mine");
        const QString list = offeredFilesListPath(user());
        ASSERT_TRUE(c.make(list)) << c.what;
        Result<void> filled;

        // An ordinary open of a pipe waits until somebody opens the other end, so a plain call
        // could hang the whole test run.
        const bool prompt = returnsPromptly([&] { filled = fillProgramFolder(place()); }, list);

        EXPECT_TRUE(prompt) << c.what;
        ASSERT_FALSE(filled.ok()) << c.what;
        EXPECT_TRUE(
            failureText(filled.error()).startsWith('"' + list + "\" is not a regular file."))
            << qPrintable(failureText(filled.error()));
        EXPECT_EQ(userFile(QStringLiteral("Backgrounds/backgnd.jpg")), "mine") << c.what;
        // Without a readable list nothing tells deleted files from new ones, so what is missing is
        // copied and what exists is kept.
        EXPECT_EQ(userFile(QStringLiteral("Frames/Modern/Knit Roses/S_L.bmp")), "left") << c.what;
        EXPECT_FALSE(QFileInfo(list).isFile()) << c.what; // left as it was, not written through
    }
}
