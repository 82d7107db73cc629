#include "common/filewriting.h"
#include "jobs/failuremessages.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// Files may grow no larger than `bytes` while it lives: writes beyond fail
// as they would on a full disk, with the signal that would end the process
// ignored, as a real program on a full disk never gets one.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
};

} // namespace

TEST(FileWriting, AWriteThatFailsPartwayLeavesTheOldFileAndNoTemporaryOne)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("kept.jpg"));
    const QString fresh = dir.filePath(QStringLiteral("new.jpg"));
    writeFile(existing, QByteArray("the good old file"));
    // Small enough to sit in Qt's write buffer: the failure only shows at the flush.
    const QByteArray small(3000, 'x');

    for (const QString &path : { existing, fresh }) {
        Result<void> written;
        {
            const FileSizeLimit limit(1024);
            written = writeWholeFile(path, small);
        }
        ASSERT_FALSE(written.ok()) << qPrintable(path);
        EXPECT_TRUE(failureText(written.error()).contains(path))
            << qPrintable(failureText(written.error()));
        EXPECT_TRUE(failureText(written.error()).contains(QStringLiteral("File too large")))
            << qPrintable(failureText(written.error()));
    }
    EXPECT_EQ(readFile(existing), QByteArray("the good old file"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "kept.jpg" }));

    ASSERT_TRUE(writeWholeFile(existing, small).ok());
    EXPECT_EQ(readFile(existing), small);
}

// Anyone able to write an output folder could plant a link there; the
// program's file takes the link's place and what it pointed at is untouched.
TEST(FileWriting, ALinkInThePlaceOfTheFileIsReplacedNotWrittenThrough)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath(QStringLiteral("precious.txt"));
    writeFile(elsewhere, QByteArray("not the program's"));
    const QString dangling = dir.filePath(QStringLiteral("nowhere.txt"));
    const QString output = dir.filePath(QStringLiteral("a.jpg"));
    const QString danglingOutput = dir.filePath(QStringLiteral("b.jpg"));
    ASSERT_TRUE(QFile::link(elsewhere, output));
    ASSERT_TRUE(QFile::link(dangling, danglingOutput));

    ASSERT_TRUE(writeWholeFile(output, QByteArray("thumbnail")).ok());
    ASSERT_TRUE(writeWholeFile(danglingOutput, QByteArray("thumbnail")).ok());

    EXPECT_EQ(readFile(elsewhere), QByteArray("not the program's"));
    EXPECT_FALSE(QFileInfo::exists(dangling));
    for (const QString &path : { output, danglingOutput }) {
        EXPECT_FALSE(QFileInfo(path).isSymLink()) << qPrintable(path);
        EXPECT_EQ(readFile(path), QByteArray("thumbnail")) << qPrintable(path);
    }
}

TEST(FileWriting, AReplacedFileKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.jpg"));
    writeFile(path, QByteArray("old"));
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, mode));

    ASSERT_TRUE(writeWholeFile(path, QByteArray("new")).ok());

    const auto ownerGroupOther
        = ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_EQ(QFile::permissions(path) & ownerGroupOther, mode);
    EXPECT_EQ(readFile(path), QByteArray("new"));
}
