// The format table: each row's content check takes its own files and no
// other row's, and the loader reads them with that row's reader; what no
// row holds is not a picture, whatever it is named and whatever Qt reads.
#include "imaging/imageformats.h"
#include "imaging/imageloader.h"

#include "jobs/failuremessages.h"
#include "support/fixtures.h"
#include "support/formatfixtures.h"
#include "support/loaderfixtures.h"
#include "support/qtprinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

Result<Picture> loadNamed(const QByteArray &data, const char *name)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    writeFile(path, data);
    return LoadPictureFile(path);
}

} // namespace

TEST(ImageFormats, EachRowAloneRecognisesItsFileAndTheLoaderReadsItWithThatRow)
{
    for (const ImageFormat &format : imageFormats()) {
        const QByteArray file = formatFixture(format.name);

        QStringList recognisedBy;
        for (const ImageFormat &row : imageFormats())
            if (row.recognises(file))
                recognisedBy << row.name;
        const Result<Picture> loaded = decodePictureBytes(file);

        EXPECT_EQ(recognisedBy, QStringList { format.name });
        EXPECT_EQ(imageFormatOf(file), &format) << qPrintable(format.name);
        ASSERT_TRUE(loaded.ok()) << qPrintable(format.name + ": " + failureText(loaded.error()));
        EXPECT_EQ(loaded->size(), QSize(64, 48)) << qPrintable(format.name);
    }
}

// HEIC and AVIF files whose major brand is the general mif1 (libheif's own
// example is one), which libheif only calls "maybe": their compatible brands
// say which row reads them.
TEST(ImageFormats, HeifFilesOfTheGeneralBrandAreReadByTheirCompatibleBrand)
{
    for (const char *name : { "HEIC", "AVIF" }) {
        QByteArray file = formatFixture(QLatin1String(name));
        ASSERT_EQ(file.mid(4, 4), "ftyp");
        // The major brand becomes mif1; the compatible ones stay.
        file.replace(8, 4, "mif1");

        const Result<Picture> loaded = decodePictureBytes(file);

        ASSERT_NE(imageFormatOf(file), nullptr) << name;
        EXPECT_EQ(imageFormatOf(file)->name, QLatin1String(name));
        ASSERT_TRUE(loaded.ok()) << name << ": " << qPrintable(failureText(loaded.error()));
        EXPECT_EQ(loaded->size(), QSize(64, 48)) << name;
    }
}

TEST(ImageFormats, EveryExtensionNamesOneFormat)
{
    QStringList seen;
    for (const ImageFormat &format : imageFormats()) {
        EXPECT_FALSE(format.extensions.isEmpty() && format.extensionsOnRequest.isEmpty())
            << qPrintable(format.name);
        EXPECT_TRUE(format.mimeType.startsWith(QLatin1String("image/"))) << qPrintable(format.name);
        for (const QString &extension : format.extensions + format.extensionsOnRequest) {
            EXPECT_EQ(extension, extension.toLower()) << qPrintable(format.name);
            EXPECT_FALSE(seen.contains(extension)) << qPrintable(extension);
            EXPECT_EQ(imageFormatWithExtension(extension.toUpper()), &format);
            seen << extension;
        }
    }
    EXPECT_EQ(imageFormatWithExtension(QStringLiteral("ppm")), nullptr);
}

TEST(ImageFormats, WhatOnlyQtReadsIsRefusedAsTextIs)
{
    const QImage image = quadrants();
    const Result<Picture> text = loadNamed("These are my holiday notes.\n", "notes.jpg");
    const struct
    {
        const char *name;
        const char *qtFormat;
    } cases[] = {
        { "photo.jpg", "ppm" },
        { "photo.gif", "xpm" },
        { "photo.jpg", "pgm" },
        { "photo.bmp", "xbm" },
        { "photo.jpg", "ico" },
    };
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().kind, Error::NotAPicture);

    for (const auto &c : cases) {
        const QByteArray file = encodeWithQt(image, c.qtFormat);
        ASSERT_FALSE(QImage::fromData(file).isNull()) << c.qtFormat; // Qt itself reads it

        const Result<Picture> loaded = loadNamed(file, c.name);

        ASSERT_FALSE(loaded.ok()) << c.qtFormat;
        EXPECT_EQ(loaded.error().kind, Error::NotAPicture) << c.qtFormat;
        EXPECT_EQ(failureText(loaded.error()), failureText(text.error())) << c.qtFormat;
    }
}
