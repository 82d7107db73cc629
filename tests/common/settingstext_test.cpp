/*
 * Checks how single values of the settings file are turned into text and back. The parsers answer
 * with an optional that stays empty for text they cannot take, which lets a caller tell a bad line
 * from a real 0 or false. Most tests run a table of cases, and what the writers produce is also
 * read back, since a value has to survive a save and a load.
 */
#include "common/settingstext.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <optional>

namespace Orvella {
namespace {

TEST(SettingsText, Int16ParsingRoundsHalvesToEvenAndRejectsWhatDoesNotFit)
{
    struct Case
    {
        const char16_t *text;
        std::optional<qint16> expected;
    };
    // Rounding comes before the range check: -32768.5 goes to the even -32768 and fits, while
    // 32767.5 goes to 32768 and does not. A number too small for a double, 1e-400, reads as 0, but
    // one too large, 1e400, is refused.
    const Case cases[] = {
        { u"80", 80 },
        { u"80.5", 80 },
        { u"81.5", 82 },
        { u"-2.5", -2 },
        { u"80.51", 81 },
        { u"  7 ", 7 },
        { u"+4", 4 },
        { u"1.5e2", 150 },
        { u".5", 0 },
        { u"32767", 32767 },
        { u"-32768.5", -32768 },
        { u"32767.5", std::nullopt },
        { u"40000", std::nullopt },
        { u"1e400", std::nullopt },
        { u"1e-400", 0 },
        { u"", std::nullopt },
        { u" ", std::nullopt },
        { u"abc", std::nullopt },
        { u"12abc", std::nullopt },
        { u"1,5", std::nullopt },
        { u"0x10", std::nullopt },
        { u"inf", std::nullopt },
        { u"nan", std::nullopt },
        { u"1e", std::nullopt },
        { u"-", std::nullopt },
    };

    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);

        const std::optional<qint16> parsed = parseInt16(text);

        EXPECT_EQ(parsed, c.expected) << "text: \"" << text.toStdString() << '"';
    }
}

TEST(SettingsText, FloatParsingFailsOnOverflowAndNonNumbers)
{
    struct Case
    {
        const char16_t *text;
        std::optional<float> expected;
    };
    // The largest float is about 3.4e38, so 3.5e38 is refused; 1e-50 is too small for a float and
    // becomes 0.
    const Case cases[] = {
        { u"7020", 7020.0f },
        { u"0.1", 0.1f },
        { u"-1.25e3", -1250.0f },
        { u" 11535 ", 11535.0f },
        { u"1e-50", 0.0f },
        { u"3.5e38", std::nullopt },
        { u"", std::nullopt },
        { u"infinity", std::nullopt },
        { u"7020 m", std::nullopt },
    };

    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);

        const std::optional<float> parsed = parseFloat(text);

        EXPECT_EQ(parsed, c.expected) << "text: \"" << text.toStdString() << '"';
    }
}

TEST(SettingsText, BoolParsingTakesWordsInAnyCaseOrNumbers)
{
    struct Case
    {
        const char16_t *text;
        std::optional<bool> expected;
    };
    // Any number but 0 is true. 0.25 shows that it is not rounded to a whole number first, which
    // would make it false.
    const Case cases[] = {
        { u"True", true },
        { u"FALSE", false },
        { u"true", true },
        { u"0", false },
        { u"-1", true },
        { u"0.25", true },
        { u"yes", std::nullopt },
        { u"", std::nullopt },
    };

    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);

        const std::optional<bool> parsed = parseBool(text);

        EXPECT_EQ(parsed, c.expected) << "text: \"" << text.toStdString() << '"';
    }
}

TEST(SettingsText, FloatsAreWrittenAsTheShortestPlainDecimal)
{
    struct Case
    {
        float value;
        const char *expected;
    };
    // 0.1f is not exactly 0.1, yet the short form is enough because it reads back as the same
    // float. 1e10 is written out without an exponent.
    const Case cases[] = {
        { 7020.0f, "7020" },
        { 0.5f, "0.5" },
        { 0.1f, "0.1" },
        { -11535.0f, "-11535" },
        { 1e10f, "10000000000" },
    };

    for (const Case &c : cases) {
        const QString written = formatFloat(c.value);

        EXPECT_EQ(written.toStdString(), c.expected);
        EXPECT_EQ(parseFloat(written), c.value);
    }
}

TEST(SettingsText, NumbersUseAPointWhateverTheLocale)
{
    // Holds the default locale of this moment, so it has to be made before setDefault changes it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    const std::optional<qint16> halfway = parseInt16(u"80.5");
    // In German this is a proper number, so accepting it would show that the locale had leaked in.
    const std::optional<qint16> withComma = parseInt16(u"80,5");
    const QString written = formatFloat(0.5f);

    // The default locale belongs to the whole process; left German, it would reach the tests that
    // run later.
    QLocale::setDefault(previous);
    EXPECT_EQ(halfway, 80);
    EXPECT_EQ(withComma, std::nullopt);
    EXPECT_EQ(written, QStringLiteral("0.5"));
}

TEST(SettingsText, TextLinesAreWindows1252UnlessThatWouldNotReadBack)
{
    struct Case
    {
        const char16_t *text;
        QByteArray bytes;
    };
    // Windows-1252 is used when it can hold the text and its bytes are not valid UTF-8 for
    // something else. The Cyrillic and Japanese letters fail the first condition, the last case
    // the second, so both are stored as UTF-8.
    const Case cases[] = {
        { u"\\index\\", QByteArray("\\index\\") },
        { u"caf\u00E9 \u20AC\u00B6", QByteArray("caf\xE9 \x80\xB6") },
        { u"/home/u/\u0424\u043E\u0442\u043E/\u65E5\u672C/",
            QByteArray("/home/u/\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE/\xE6\x97\xA5\xE6\x9C\xAC/") },
        // In Windows-1252 these would be C3 A9, which is UTF-8 for a single "é".
        { u"\u00C3\u00A9", QByteArray("\xC3\x83\xC2\xA9") },
    };

    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);

        const QByteArray bytes = encodeTextLine(text);
        const QString readBack = decodeTextLine(bytes);

        EXPECT_EQ(bytes.toHex(' '), c.bytes.toHex(' ')) << text.toStdString();
        EXPECT_EQ(readBack, text);
    }
}

TEST(SettingsText, LinesThatAreNotValidUtf8ReadAsWindows1252)
{
    struct Case
    {
        QByteArray bytes;
        const char16_t *expected;
    };
    // FC never starts a UTF-8 character, and C3 at the end lacks the byte that must follow it. One
    // such fault makes the whole line read as Windows-1252, where 80 is the euro sign.
    const Case cases[] = {
        { QByteArray("M\xFCnchen"), u"M\u00FCnchen" }, { QByteArray("cut \xC3"), u"cut \u00C3" },
        { QByteArray("\xC0\x80"), u"\u00C0\u20AC" }, // an overlong form is not UTF-8
    };

    for (const Case &c : cases) {
        const QString text = decodeTextLine(c.bytes);

        EXPECT_EQ(text, QString::fromUtf16(c.expected)) << c.bytes.toHex().toStdString();
    }
}

} // namespace
} // namespace Orvella
