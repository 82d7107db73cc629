#include "common/settingstext.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace Orvella {

namespace {

constexpr QChar pilcrow(0x00B6);
constexpr char windows1252[] = "windows-1252"; // ICU knows it by name only

// A number's text, checked against the file's decimal form and ready for
// std::from_chars, which alone does not depend on the C library's locale.
struct DecimalText
{
    QByteArray ascii; // without a leading '+', which std::from_chars refuses
    bool negative = false;
    // Power of ten of the first significant digit, exponent included: tells
    // a value too large for the type from one too small.
    int magnitude = 0;
};

bool isDigit(QStringView text, qsizetype at)
{
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

std::optional<DecimalText> scanDecimal(QStringView text)
{
    const QStringView t = text.trimmed();
    DecimalText result;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        result.negative = t[i] == u'-';
        ++i;
    }
    const qsizetype mantissaStart = i;

    bool significant = false;
    int leadingPower = 0;
    int integerDigits = 0;
    int firstSignificantDigit = 0;
    for (; isDigit(t, i); ++i, ++integerDigits) {
        if (!significant && t[i] != u'0') {
            significant = true;
            firstSignificantDigit = integerDigits;
        }
    }
    if (significant)
        leadingPower = integerDigits - firstSignificantDigit - 1;

    int fractionDigits = 0;
    if (i < t.size() && t[i] == u'.') {
        for (++i; isDigit(t, i); ++i) {
            ++fractionDigits;
            if (!significant && t[i] != u'0') {
                significant = true;
                leadingPower = -fractionDigits;
            }
        }
    }
    if (integerDigits + fractionDigits == 0)
        return std::nullopt;

    int exponent = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            negativeExponent = t[i] == u'-';
            ++i;
        }
        if (!isDigit(t, i))
            return std::nullopt;
        for (; isDigit(t, i); ++i) // saturates far beyond any float's range
            exponent = std::min(exponent * 10 + (t[i].unicode() - u'0'), 100000);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != t.size())
        return std::nullopt;

    result.ascii = (result.negative ? t : t.sliced(mantissaStart)).toLatin1();
    result.magnitude = leadingPower + exponent;
    return result;
}

template<typename T> std::optional<T> toFloatingPoint(const DecimalText &number)
{
    T value {};
    const char *first = number.ascii.constData();
    const char *last = first + number.ascii.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        if (number.magnitude >= 0)
            return std::nullopt;
        return number.negative ? -T(0) : T(0);
    }
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<qint16> parseInt16(QStringView text)
{
    const std::optional<DecimalText> number = scanDecimal(text);
    if (!number)
        return std::nullopt;
    const std::optional<double> value = toFloatingPoint<double>(*number);
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value); // the default rounding mode: halves to even
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return qint16(rounded);
}

std::optional<float> parseFloat(QStringView text)
{
    const std::optional<DecimalText> number = scanDecimal(text);
    if (!number)
        return std::nullopt;
    return toFloatingPoint<float>(*number);
}

std::optional<bool> parseBool(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<DecimalText> number = scanDecimal(t);
    if (!number)
        return std::nullopt;
    const std::optional<double> value = toFloatingPoint<double>(*number);
    if (!value)
        return std::nullopt;
    return *value != 0;
}

QString formatInt16(qint16 value)
{
    return QString::number(value);
}

QString formatFloat(float value)
{
    // The fixed form of the shortest round trip: no exponent, even for 1e10
    // (11 digits) or the smallest denormal (47 characters).
    char buffer[64];
    const auto [end, ec]
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, end - buffer);
}

QString formatBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString encodeFragment(QStringView fragment)
{
    QString line;
    line.reserve(fragment.size());
    for (const QChar c : fragment) {
        if (c == u'\r')
            line += pilcrow;
        else if (c != u'\n')
            line += c;
    }
    return line;
}

QString decodeFragment(QStringView line)
{
    QString fragment;
    fragment.reserve(line.size());
    for (const QChar c : line) {
        if (c == pilcrow)
            fragment += QLatin1String("\r\n");
        else
            fragment += c;
    }
    return fragment;
}

QByteArray encodeTextLine(const QString &text)
{
    QStringEncoder toWindows1252(windows1252);
    const QByteArray bytes = toWindows1252.encode(text);
    // Windows-1252 only when the reader will take these bytes back to the same text.
    if (toWindows1252.hasError() || decodeTextLine(bytes) != text)
        return text.toUtf8();
    return bytes;
}

QString decodeTextLine(QByteArrayView bytes)
{
    const bool beyondAscii
        = std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    if (beyondAscii) {
        // Stateless: a sequence cut off at the end of the line is an error,
        // not something to wait for. A leading BOM is kept as part of the text.
        QStringDecoder fromUtf8(QStringConverter::Utf8,
            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QString text = fromUtf8.decode(bytes);
        if (!fromUtf8.hasError())
            return text;
    }
    QStringDecoder fromWindows1252(windows1252);
    return fromWindows1252.decode(bytes);
}

bool isTypedText(QStringView text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t') || (u >= 0x7f && u <= 0x9f) || u == 0xfffd;
    });
}

} // namespace Orvella
