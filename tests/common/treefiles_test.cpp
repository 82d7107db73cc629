// Below a folder tree, files are reached one name at a time: a link planted
// anywhere on the way is refused, whichever way the path is resolved.
#include "common/treefiles.h"
#include "jobs/failuremessages.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// The fixture lays two sibling folders in one temporary folder: "tree", which TreeFiles is opened
// on, and "outside". Both hold an a.jpg with different text, so reading them afterwards tells
// which one a call touched.
class TreeFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(root() + QStringLiteral("/album/index"));
        QDir().mkpath(outside());
        writeFile(outside() + QStringLiteral("/a.jpg"), "not the program's");
        writeFile(root() + QStringLiteral("/album/index/a.jpg"), "the program's");
        // A link to a folder outside, one back into the tree, one to a file.
        QFile::link(outside(), root() + QStringLiteral("/album/index@2x"));
        // This link never leaves the tree, so refusing it shows that a link is refused for being
        // one, not for where it leads.
        QFile::link(root() + QStringLiteral("/album"), root() + QStringLiteral("/loop"));
        QFile::link(outside() + QStringLiteral("/a.jpg"), root() + QStringLiteral("/album/file"));
    }

    QString root() const { return m_dir.filePath(QStringLiteral("tree")); }
    QString outside() const { return m_dir.filePath(QStringLiteral("outside")); }

    QTemporaryDir m_dir;
};

} // namespace

// Both resolutions go through one table, so a path that only one of them refuses, or refuses at
// another name, fails here.
TEST_F(TreeFilesTest, EachWayOfResolvingRefusesTheSamePaths)
{
    const TreeFiles tree(root());
    ASSERT_TRUE(tree.isOpen());
    struct Case
    {
        const char *path;
        // The path from the tree's root up to and including the name that stops the walk:
        // "loop/index" already stops at "loop".
        const char *refusedPart; // empty: opened
    };
    // The empty path is the root itself, and a trailing slash does no harm. The last two rows hold
    // no link: a plain file opened as a folder and a ".." that would come back into the tree are
    // expected to give the same error as a link.
    const Case cases[] = {
        { "", "" },
        { "album", "" },
        { "album/index/", "" },
        { "album/index@2x", "album/index@2x" },
        { "loop/index", "loop" },
        { "album/file", "album/file" },
        { "album/index/a.jpg", "album/index/a.jpg" },
        { "album/../album", "album/../album" },
    };
    for (const TreeFiles::Resolution how :
        { TreeFiles::Resolution::Best, TreeFiles::Resolution::NameByName }) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.path);
            const Result<FileHandle> folder = tree.openFolder(QLatin1String(c.path), how);
            if (*c.refusedPart == 0) {
                EXPECT_TRUE(folder.ok()) << qPrintable(failureText(folder.error()));
                continue;
            }
            ASSERT_FALSE(folder.ok());
            EXPECT_EQ(folder.error().kind, Error::LinkInTree);
            // Nothing is put between the two parts, so tree.root() has to end in a slash, which
            // the fixture's root() does not.
            EXPECT_EQ(folder.error().path, tree.root() + QLatin1String(c.refusedPart));
        }
    }
}

TEST_F(TreeFilesTest, NothingIsWrittenReadOrDeletedThroughALink)
{
    const TreeFiles tree(root());

    EXPECT_FALSE(tree.writeFile(QStringLiteral("album/index@2x/a.jpg"), "thumbnail").ok());
    EXPECT_FALSE(tree.writeFile(QStringLiteral("loop/index/a.jpg"), "thumbnail").ok());
    EXPECT_FALSE(tree.makeFolder(QStringLiteral("album/index@2x/deeper")).ok());
    EXPECT_FALSE(tree.removeFile(QStringLiteral("album/index@2x/a.jpg")).ok());
    EXPECT_FALSE(tree.removeFile(QStringLiteral("loop/index/a.jpg")).ok());
    // Here the last name is itself the link. Reading it is refused, while writing to it, further
    // down, replaces it.
    const Result<QByteArray> read = tree.readFile(QStringLiteral("album/file"), 1000);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().kind, Error::LinkInTree);
    // A link as the last name is reported as Link. A name beyond a link is Unreachable although
    // outside/a.jpg exists, and only a name that is really absent is Missing.
    EXPECT_EQ(tree.entry(QStringLiteral("album/index@2x")), TreeFiles::Entry::Link);
    EXPECT_EQ(tree.entry(QStringLiteral("album/index@2x/a.jpg")), TreeFiles::Entry::Unreachable);
    EXPECT_EQ(tree.entry(QStringLiteral("album/index@4x")), TreeFiles::Entry::Missing);

    EXPECT_EQ(readFile(outside() + QStringLiteral("/a.jpg")), "not the program's");
    // The listing catches what the text of a.jpg cannot: a folder "deeper" made through the link
    // would show here.
    EXPECT_EQ(QDir(outside()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({ "a.jpg" }));
    EXPECT_EQ(readFile(root() + QStringLiteral("/album/index/a.jpg")), "the program's");

    // A link in the file's own place is replaced (and removed) itself.
    ASSERT_TRUE(tree.writeFile(QStringLiteral("album/file"), "the page").ok());
    EXPECT_FALSE(QFileInfo(root() + QStringLiteral("/album/file")).isSymLink());
    EXPECT_EQ(readFile(outside() + QStringLiteral("/a.jpg")), "not the program's");
    // "index@4x" was Missing above, so the folder on the way is made as well.
    ASSERT_TRUE(tree.makeFolder(QStringLiteral("album/index@4x/x")).ok());
    EXPECT_TRUE(QFileInfo(root() + QStringLiteral("/album/index@4x/x")).isDir());
    EXPECT_TRUE(tree.removeFile(QStringLiteral("album/index/a.jpg")).ok());
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/album/index/a.jpg")));
}
