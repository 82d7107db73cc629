// What the loader says of a file: a refusal for its size says what it
// declares and what the limit is, whichever decoder refuses it; the codec
// libraries themselves print nothing to the terminal.
#include "imaging/imageloader.h"

#include "jobs/failuremessages.h"
#include "support/fixtures.h"
#include "support/formatfixtures.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

// The WebP in the extended layout, its canvas declared as width × height.
QByteArray webpDeclaringCanvas(quint32 width, quint32 height)
{
    QByteArray webp = webpWithChunks(encodeWithQt(gradientImage(16, 16), "webp"), {}, {});
    for (int i = 0; i < 3; ++i) {
        webp[24 + i] = char((width - 1) >> (8 * i));
        webp[27 + i] = char((height - 1) >> (8 * i));
    }
    return webp;
}

// What the process writes to its standard error while `work` runs.
QByteArray standardErrorOf(const std::function<void()> &work)
{
    QTemporaryFile capture;
    if (!capture.open())
        throw std::runtime_error("test fixture: no file to capture standard error");
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

} // namespace

TEST(Refusals, AWebpCanvasTooLargeToAllocateNamesItsSizeAndTheLimit)
{
    const struct
    {
        quint32 width, height;
        const char *declared;
    } cases[] = {
        { 20000, 20000, "20000 × 20000" },
        // Too large for Qt's reader to give any size at all.
        { 16000000, 16000000, "16000000 × 16000000" },
    };

    for (const auto &c : cases) {
        const Result<Picture> refused = decodePictureBytes(webpDeclaringCanvas(c.width, c.height));

        ASSERT_FALSE(refused) << c.declared;
        EXPECT_TRUE(failureText(refused.error()).contains(QString::fromUtf8(c.declared)))
            << qPrintable(failureText(refused.error()));
        EXPECT_TRUE(
            failureText(refused.error()).contains(QStringLiteral("limit of 300 megapixels")))
            << qPrintable(failureText(refused.error()));
    }
}

TEST(LibraryMessages, LibtiffsWarningsNeverReachTheTerminal)
{
    // A private tag libtiff does not know (50000, where the fixture wrote a
    // profile's tag): libtiff warns about it on standard error by default.
    QByteArray tiff = makeTiff({ { gradientImage(16, 16), false, 1, QByteArray("abcd") } });
    const QByteArray profileTag("\x73\x87\x07\x00", 4);
    ASSERT_EQ(tiff.count(profileTag), 1);
    tiff.replace(profileTag, QByteArray("\x50\xc3\x07\x00", 4));
    std::optional<Result<Picture>> decoded;

    const QByteArray printed = standardErrorOf([&] { decoded = decodePictureBytes(tiff); });

    ASSERT_TRUE(decoded && *decoded);
    EXPECT_EQ(QString::fromLocal8Bit(printed), QString());
}
