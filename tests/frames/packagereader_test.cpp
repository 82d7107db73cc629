/*
 * Checks that a package held in memory is read in one forward pass: the tab-separated header, then
 * an index of size and path pairs ended by a zero byte, then the data of the entries. A
 * PackageEntry carries a path and a length but no position, so the tests call readHeader, then
 * readIndex, then copyEntry in index order on the same device. Damage comes back as a value, which
 * packageDamageMessage turns into a sentence that is compared word for word. The remaining tests
 * cover which destination and path pairs isSafePackagePath accepts and how packageIntroduction
 * words its text.
 */
#include "frames/packagereader.h"

#include "frames/packageinstaller.h"
#include "jobs/packagemessages.h"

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

#include <sys/mount.h>
#include <unistd.h>

using namespace Orvella;
using namespace Orvella::Testing;

TEST(PackageReader, ReadsHeaderAndIndexAndCopiesEachEntry)
{
    // The size text is one less than the number of bytes: "0" stands for 1 byte, "999" for 1000,
    // and "-1" for an entry with no data. Spaces around the number and leading zeros do not
    // matter.
    const struct
    {
        QByteArray sizeText;
        qint64 length;
    } sizes[] = {
        { "0", 1 },
        { "-1", 0 },
        { "999", 1000 },
        { " 41 ", 42 }, // Basic's Str() puts a space before a positive number
        { "007", 8 },
    };
    QList<FixtureEntry> entries;
    for (const auto &s : sizes)
        entries.append(
            { "Knit\\" + s.sizeText.trimmed() + ".bmp", filler(int(s.length)), s.sizeText });
    // \xe9 and \x80 are single Windows-1252 bytes, expected back below as é and €. Read as
    // Latin-1, \x80 would become a control character instead.
    QByteArray bytes = makePackage("Frames\\Caf\xe9\\", entries, "Roses", "Pack \x80");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PackageReader reader(buffer);

    const Result<PackageHeader, PackageDamage> header = reader.readHeader();
    const Result<QList<PackageEntry>, PackageDamage> index = reader.readIndex();

    ASSERT_TRUE(header.ok());
    EXPECT_EQ(*header,
        (PackageHeader {
            QStringLiteral("Pack €"), QStringLiteral("Roses"), QStringLiteral("Frames\\Café\\") }));
    ASSERT_TRUE(index.ok()) << qPrintable(packageDamageMessage(index.error()));
    ASSERT_EQ(index->size(), qsizetype(std::size(sizes)));
    for (qsizetype i = 0; i < index->size(); ++i) {
        const PackageEntry &entry = index->at(i);
        EXPECT_EQ(entry.path, QString::fromLatin1(entries.at(i).path));
        EXPECT_EQ(entry.length, sizes[i].length) << sizes[i].sizeText.constData();
        QBuffer copy;
        copy.open(QIODevice::WriteOnly);
        ASSERT_TRUE(reader.copyEntry(entry, &copy).ok());
        EXPECT_EQ(copy.data(), entries.at(i).data);
    }
    // Header, index and copies together must use up the buffer exactly. A length taken one byte
    // too small would leave something behind here.
    EXPECT_TRUE(buffer.atEnd());
}

TEST(PackageReader, AZeroByteInsideASizeFieldEndsTheIndex)
{
    QByteArray bytes = makePackage("", { { "a.txt", "X" } });
    bytes.insert(bytes.indexOf('\0'), "12"); // "12" then the 0: the size text is dropped
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PackageReader reader(buffer);
    ASSERT_TRUE(reader.readHeader().ok());

    // The zero ends the index although no tab has closed the "12". Copying "X" below shows that
    // the data is taken to start right after that zero.
    const Result<QList<PackageEntry>, PackageDamage> index = reader.readIndex();

    ASSERT_TRUE(index.ok()) << qPrintable(packageDamageMessage(index.error()));
    EXPECT_EQ(*index, (QList<PackageEntry> { { QStringLiteral("a.txt"), 1 } }));
    QBuffer copy;
    copy.open(QIODevice::WriteOnly);
    ASSERT_TRUE(reader.copyEntry(index->first(), &copy).ok());
    EXPECT_EQ(copy.data(), "X");
}

TEST(PackageReader, ADamagedPackageFailsWithASentenceSayingWhatIsWrong)
{
    // Three fields, each closed by a tab, make a whole header, so the cases that append to it get
    // past readHeader and fail in the index.
    const QByteArray header = "Pack\tRoses\tFrames\\\t";
    // The data of the two entries is "ABCDE". One byte chopped leaves 2 of the 3 that entry 2
    // needs; four chopped leave 1 of the 2 that entry 1 needs. The loop copies no entry, so
    // readIndex itself has to notice the shortage.
    const QByteArray whole = makePackage("Frames\\", { { "a.bmp", "AB" }, { "b\\c.bmp", "CDE" } });
    const struct
    {
        QByteArray bytes;
        QString error;
    } cases[] = {
        // an empty file
        { "", "The package ends inside its header." },
        // cut inside the header
        { "Pack\tRoses", "The package ends inside its header." },
        // cut inside a size field
        { header + "12", "The package ends inside its index." },
        // the 0 that ends the index is missing
        { header + "0\ta.bmp\t", "The package ends inside its index." },
        // cut inside a path
        { header + "0\ta.b", "The package ends inside the path of entry 1." },
        // a size that is no number
        { header + "x1\ta\t\0", "The size of entry 1 is not a number: \"x1\"." },
        // an empty size field
        { header + "0\ta\t\tb\t\0", "The size of entry 2 is not a number: \"\"." },
        // a fraction is no size
        { header + "1.5\ta\t\0", "The size of entry 1 is not a number: \"1.5\"." },
        // sizes below -1 mean nothing
        { header + "-2\ta\t\0", "The size of entry 1 is below -1: \"-2\"." },
        // a size no package can hold, overflowing 64 bits
        { header + "99999999999999999999\ta\t\0",
            "The size of entry 1 is too large: \"99999999999999999999\"." },
        // the data of the last entry is cut by one byte
        { whole.chopped(1), "The package ends inside the data of entry 2 (b\\c.bmp)." },
        // the data is cut before the first entry ends
        { whole.chopped(4), "The package ends inside the data of entry 1 (a.bmp)." },
    };

    for (const auto &c : cases) {
        // QBuffer needs a pointer to a byte array it could change, and the cases are const. The
        // copy has to outlive the buffer.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PackageReader reader(buffer);

        // Stays empty if both reads succeed, which matches none of the expected sentences. The
        // index is read only after a good header.
        QString error;
        if (const Result<PackageHeader, PackageDamage> headerRead = reader.readHeader();
            !headerRead)
            error = packageDamageMessage(headerRead.error());
        else if (const Result<QList<PackageEntry>, PackageDamage> index = reader.readIndex();
                 !index)
            error = packageDamageMessage(index.error());

        EXPECT_EQ(error, c.error) << c.bytes.toStdString();
    }
}

TEST(PackageReader, OnlyPathsThatStayBelowTheProgramFolderAreSafe)
{
    // Slash and backslash both separate folders, whatever the platform. A "." is accepted on the
    // way but not as the last part, where a file name has to stand; ".." is refused as a part of
    // its own, even where the path would end up inside again, as in "a/../b". The destination is
    // held to the same rules as the path.
    const struct
    {
        QString destination;
        QString path;
        bool safe;
    } cases[] = {
        { "", "a.bmp", true },
        { "", "Frames\\Modern\\Knit Roses\\S_L.bmp", true },
        { "", "Frames/Modern/x.bmp", true },
        { "", ".\\a.bmp", true },
        { "", "a..b\\c..", true }, // dots inside names are names
        { "Frames\\", "Modern\\a.bmp", true },
        { "", "", false },
        { "", "..\\a.bmp", false },
        { "", "Frames\\..\\..\\a.bmp", false },
        { "", "a/../b", false },
        { "", "a\\..", false },
        { "", "\\a.bmp", false },
        { "", "/etc/passwd", false },
        { "", "\\\\server\\share\\a.bmp", false },
        { "", "C:a.bmp", false },
        { "", "C:\\a.bmp", false },
        { "", "z:", false },
        { "", "Frames\\", false }, // a folder, no file
        { "", "Frames\\.", false }, // likewise
        { "", QStringLiteral("a") + QChar(0) + "b", false },
        // An absolute half stays absolute whatever it is joined with.
        { "Frames\\", "\\abs.bin", false },
        { "Frames\\", "/abs.bin", false },
        { "Frames\\", "C:\\drive.bin", false },
        { "\\Frames\\", "a.bmp", false },
        { "/tmp/", "a.bmp", false },
        { "D:\\", "a.bmp", false },
        { "Frames\\..\\", "..\\a.bmp", false },
    };

    for (const auto &c : cases) {
        EXPECT_EQ(isSafePackagePath(c.destination, c.path), c.safe)
            << qPrintable(c.destination + " + " + c.path);
    }
}

TEST(PackageIntroduction, CountAndVerbFollowTheNumberOfPackages)
{
    // The whole text is compared, so a change of wording has to be made here too. One package
    // gives "the package is extracted", three give "the packages are extracted".
    EXPECT_EQ(packageIntroduction(1),
        "Orvella has detected 1 new package. Please wait while the package is extracted "
        "out. This only needs to be done once per package.");
    EXPECT_EQ(packageIntroduction(3),
        "Orvella has detected 3 new package. Please wait while the packages are extracted "
        "out. This only needs to be done once per package.");
}
