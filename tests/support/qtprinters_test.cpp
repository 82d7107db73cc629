// Texts in failure messages: printed readably, escaped where a character
// would not show as itself, and two that differ shown as a line diff.
#include "support/qtprinters.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// Runs the two PrintTo overloads through testing::PrintToString, the way GoogleTest reaches them
// when it builds a failure message. Text cases go in as bytes and, where they are valid UTF-8,
// again as a QString, and both must print alike. The last test provokes real failures and looks
// for the diff in their text.
TEST(QtPrinters, PrintTextInQuotesWithEveryInvisibleCharacterEscaped)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        std::string printed;
        bool utf8; // and so printed alike as a QString
    } cases[] = {
        { "quotes, backslash, line ends", "say \"hi\"\\\r\n\tend", R"("say \"hi\"\\\r\n\tend")",
            true },
        { "UTF-8 as its characters", "caf\xC3\xA9 \xC2\xB7 \xF0\x9F\x98\x80",
            "\"caf\xC3\xA9 \xC2\xB7 \xF0\x9F\x98\x80\"", true },
        { "a no-break space, a byte-order mark, a control",
            "a\xC2\xA0"
            "b\xEF\xBB\xBF\x7F",
            R"("a\u00A0b\uFEFF\x7F")", true },
        { "Windows-1252 byte by byte", "caf\xE9 d\x7F", R"("caf\xE9 d\x7F")", false },
        { "empty", "", R"("")", true },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(testing::PrintToString(c.bytes), c.printed) << c.name;
        if (c.utf8) {
            EXPECT_EQ(testing::PrintToString(QString::fromUtf8(c.bytes)), c.printed) << c.name;
        }
    }
}

TEST(QtPrinters, PrintBytesThatAreNoTextAsTheirSizeAndFirstBytes)
{
    // The explicit length 10 keeps the NUL in the array, and that NUL alone makes the printer take
    // the bytes for no text. 100 more bytes make 110, of which 64 are shown: these 10 and 54 times
    // 01.
    QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
    jpeg.append(100, '\x01');

    EXPECT_EQ(testing::PrintToString(jpeg),
        "110 bytes: ff d8 ff e0 00 10 4a 46 49 46 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 "
        "01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 "
        "01 01 01 01 01 01 01 01 ...");
}

TEST(QtPrinters, TwoTextsThatDifferAreShownAsALineDiff)
{
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QByteArray("<html>\n<p>one</p>\n</html>\n"),
                                QByteArray("<html>\n<p>two</p>\n</html>\n")),
        "With diff:\n@@ -1,3 +1,3 @@\n <html>\n-<p>one</p>\n+<p>two</p>\n </html>");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringLiteral("a\nb"), QStringLiteral("a\nc")), "-b\n+c");
}
