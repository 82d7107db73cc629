#include "jobs/startup.h"

#include "common/extrasettings.h"
#include "common/settingsfile.h"
#include "jobs/failuremessages.h"
#include "support/fixtures.h"
#include "support/recordinghost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace Orvella;
using namespace Orvella::Testing;

// Whoever can write the program folder may put anything in the settings
// file's place; start-up must neither hang, nor read without end, nor take a
// huge file's first lines for the user's settings.
TEST(StartupSettings, ASettingsFileThatIsNoSmallRegularFileGivesTheDefaultsAndAMessage)
{
    // ThumbSize 333 is a marker: if the loader took the good lines at the top of the oversized
    // file, the comparison with the defaults below would fail.
    Settings unusual = defaultSettings(QStringLiteral("/elsewhere"), QString());
    unusual.ThumbSize = 333;
    // The padding alone is 1024 KiB, so together with the settings text the file is just over the
    // limit.
    const QByteArray padded = settingsFileText(unusual) + QByteArray(1024 * 1024, '\n');
    const struct
    {
        const char *what;
        std::function<bool(const QString &path)> make;
        const char *reason;
    } cases[] = {
        { "a link to an endless device",
            [](const QString &path) { return QFile::link("/dev/zero", path); },
            "is not a regular file." },
        { "a named pipe nobody writes to",
            [](const QString &path) { return ::mkfifo(QFile::encodeName(path), 0600) == 0; },
            "is not a regular file." },
        { "a folder", [](const QString &path) { return QDir().mkdir(path); },
            "is not a regular file." },
        { "good lines followed by more than 1 MiB",
            [&](const QString &path) {
                writeFile(path, padded);
                return true;
            },
            "is larger than 1024 KiB." },
    };

    for (const auto &c : cases) {
        QTemporaryDir program;
        QTemporaryDir pictures;
        const QString path = settingsFilePath(program.path());
        ASSERT_TRUE(c.make(path)) << c.what;
        RecordingHost host;
        FrameLibrary library;
        Settings settings;

        // Reading /dev/zero never reaches an end, and opening a pipe without a writer blocks, so
        // the load runs under returnsPromptly, which turns a hang into a failed check.
        const bool prompt = returnsPromptly(
            [&] { settings = loadStartupSettings(program.path(), pictures.path(), library, host); },
            path);

        EXPECT_TRUE(prompt) << c.what;
        EXPECT_TRUE(settings == settingsBeforeLoading(program.path(), pictures.path())) << c.what;
        EXPECT_EQ(host.texts(),
            QStringList("The settings file cannot be read: \"" + path + "\" " + c.reason
                + "\rOrvella goes on with its default settings."))
            << c.what;
    }
}

TEST(StartupSettings, AMissingSettingsFileIsWrittenAndReadWithoutAWord)
{
    QTemporaryDir program;
    QTemporaryDir pictures;
    RecordingHost host;
    FrameLibrary library;

    const Settings settings = loadStartupSettings(program.path(), pictures.path(), library, host);

    EXPECT_TRUE(settings == settingsBeforeLoading(program.path(), pictures.path()));
    // The defaults alone would not prove that anything was written, so the file itself is looked
    // for too.
    EXPECT_TRUE(QFileInfo(settingsFilePath(program.path())).isFile());
    EXPECT_TRUE(host.messages.isEmpty());
}

// What start-up could not read is the user's: saving the session's settings
// (defaults and all) over it would lose them, and a link that leads nowhere
// (a disk not mounted) is not replaced by a file of defaults.
TEST(StartupSettings, ASettingsFileStartUpCouldNotReadIsNeverWrittenOver)
{
    QTemporaryDir program;
    QTemporaryDir pictures;
    Settings users = defaultSettings(QStringLiteral("/elsewhere"), QString());
    users.ThumbSize = 200;
    const QByteArray padded = settingsFileText(users) + QByteArray(10 * 1024 * 1024, '\n');
    const QString path = settingsFilePath(program.path());
    writeFile(path, padded);
    RecordingHost host;
    FrameLibrary library;

    Settings settings = loadStartupSettings(program.path(), pictures.path(), library, host);
    settings.ThumbSize = 150;
    const Result<void> saved = INISave(settings, program.path());

    EXPECT_EQ(settings.ThumbSize, 150);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(failureText(saved.error()),
        "\"" + path
            + "\" is larger than 1024 KiB. It was left as it is, without this session's changes.");
    EXPECT_EQ(readFile(path), padded);

    QTemporaryDir linked;
    const QString link = settingsFilePath(linked.path());
    const QString target = linked.filePath("unmounted/Orvella.ini");
    ASSERT_TRUE(QFile::link(target, link));

    loadStartupSettings(linked.path(), pictures.path(), library, host);

    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The extra settings file holds only what Orvella.ini has no line for: when
// it cannot be read, those keep their defaults and Orvella.ini still counts,
// and the message says just that.
TEST(StartupSettings, AnUnreadableExtraSettingsFileKeepsOnlyItsOwnSettingsAtTheirDefaults)
{
    QTemporaryDir program;
    QTemporaryDir pictures;
    Settings saved = defaultSettings(pictures.path(), QString());
    saved.ThumbSize = 333;
    writeFile(settingsFilePath(program.path()), settingsFileText(saved));
    const QString extra = extraSettingsFilePath(program.path());
    ASSERT_TRUE(QDir().mkdir(extra));
    RecordingHost host;
    FrameLibrary library;

    const Settings settings = loadStartupSettings(program.path(), pictures.path(), library, host);

    EXPECT_EQ(settings.ThumbSize, 333);
    EXPECT_EQ(host.texts(),
        QStringList("The extra settings file cannot be read: \"" + extra
            + "\" is not a regular file.\rThe settings it keeps, those Orvella.ini has no line "
              "for, stay at their defaults; the settings of Orvella.ini are read as usual."));
}
