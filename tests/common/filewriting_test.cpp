#include "common/filewriting.h"
#include "jobs/failuremessages.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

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

// The temporary name is never longer than a name the file system takes, so
// every output whose own name fits can be written.
TEST(FileWriting, NamesUpToTheLongestAFileSystemTakesCanBeWritten)
{
    QTemporaryDir dir;
    for (const int bytes : { 240, 243, 250, 255 }) {
        // Two-byte characters where the temporary name must be cut.
        const QString name = QString(bytes - 8, QLatin1Char('a')) + QStringLiteral("éé.jpg");
        ASSERT_EQ(QFile::encodeName(name).size(), bytes);
        for (const QString &candidate : { name, QString(bytes - 4, QLatin1Char('b')) + ".jpg" }) {
            const Result<void> written = writeWholeFile(dir.filePath(candidate), "thumbnail");
            EXPECT_TRUE(written.ok()) << bytes << ": " << qPrintable(failureText(written.error()));
        }
    }
    for (const QString &left : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(left.endsWith(QStringLiteral(".part"))) << qPrintable(left);
}

// A temporary file of a killed run is cleared; one a run is still writing
// (it holds the lock) is not.
TEST(FileWriting, OnlyAbandonedTemporariesAreCleared)
{
    QTemporaryDir dir;
    const QByteArray abandoned = "photo.jpg.00a1b2c.part";
    const QByteArray busy = "other.jpg.0zz0zz0.part";
    for (const QByteArray &name : { abandoned, busy })
        writeFile(dir.filePath(QString::fromLatin1(name)), "half a picture");
    const int writer = ::open(QFile::encodeName(dir.filePath(QString::fromLatin1(busy))), O_RDONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    const int folder = ::open(QFile::encodeName(dir.path()), O_PATH | O_DIRECTORY);

    for (const char *name : { "photo.jpg", "photo.jpg.part", "photo.jpg.1.part", "a.ABCDEFG.part",
             "a.abcdefgh.part", "photo.jpg.abcdefg.partx" })
        EXPECT_FALSE(isTemporaryFileName(name)) << name;
    EXPECT_TRUE(isTemporaryFileName(abandoned));
    EXPECT_TRUE(removeAbandonedTemporary(folder, abandoned));
    EXPECT_FALSE(removeAbandonedTemporary(folder, busy));
    ::close(writer);
    ::close(folder);

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({ QString::fromLatin1(busy) }));
}
