#include "support/qtprinters.h"

#include <QList>
#include <QStringDecoder>

#include <cstdio>
#include <string>

namespace {

// What one character becomes between the quotes.
void putCharacter(std::string &out, char32_t c)
{
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    const QChar::Category category = QChar::category(c);
    const bool shows = c == ' '
        || (QChar::isPrint(c) && category != QChar::Separator_Space
            && category != QChar::Separator_Line && category != QChar::Separator_Paragraph
            && category != QChar::Other_Format);
    if (shows) {
        out += QString::fromUcs4(&c, 1).toStdString();
        return;
    }
    // \x for an ASCII control, as for a byte; \u for any character beyond.
    char escape[16];
    if (c < 0x80)
        std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(c));
    else if (c <= 0xFFFF)
        std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c));
    else
        std::snprintf(escape, sizeof escape, "\\U%08X", unsigned(c));
    out += escape;
}

// Bytes that hold a NUL, or control characters in more than one of sixteen,
// are no text.
bool looksBinary(const QByteArray &bytes)
{
    qsizetype controls = 0;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b == 0)
            return true;
        if (b < 0x20 && b != '\n' && b != '\r' && b != '\t')
            ++controls;
    }
    return controls * 16 > bytes.size();
}

} // namespace

void PrintTo(const QString &text, std::ostream *os)
{
    std::string out = "\"";
    for (const char32_t c : text.toUcs4())
        putCharacter(out, c);
    *os << out << '"';
}

void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    if (looksBinary(bytes)) {
        constexpr qsizetype shown = 64;
        *os << bytes.size() << " bytes: " << bytes.left(shown).toHex(' ').toStdString()
            << (bytes.size() > shown ? " ..." : "");
        return;
    }
    // UTF-8 as its characters; anything else byte by byte, bytes above
    // ASCII escaped (a page in Windows-1252, say).
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        PrintTo(text, os);
        return;
    }
    std::string out = "\"";
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80) {
            putCharacter(out, b);
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(b));
        out += escape;
    }
    *os << out << '"';
}
