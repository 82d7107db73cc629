#include "common/settingsfile.h"

#include "common/filereading.h"
#include "common/filewriting.h"
#include "common/paths.h"
#include "common/settingsranges.h"
#include "common/settingstext.h"

#include <QFileInfo>
#include <QList>

#include <optional>
#include <utility>

namespace Orvella {

namespace {

constexpr int valueLineCount = 74;
// The file's 74 lines take a few KB; anything far beyond is no settings file.
constexpr qint64 largestSettingsFile = 1024 * 1024;
constexpr char lineEnd[] = "\r\n";

// The lines of the file in order, one call per line. Reading and writing both
// walk this one list, so they cannot drift apart.
template<typename Lines, typename SettingsRecord> void forEachLine(Lines &lines, SettingsRecord &s)
{
    lines.number(s.BtnStrength); // 1
    lines.number(s.BtnDepth);
    // Held on reading, not where it is used: the album's second run asks for
    // twice the size on purpose.
    lines.ranged(s.ThumbSize, SettingRanges::ThumbSize);
    lines.storedPath(s.CurDir);
    lines.number(s.JpegQuality); // 5
    lines.number(s.BtnEdgeOnly);
    lines.number(s.BtnContrast);
    lines.text(s.OutPrefix);
    lines.text(s.OutSuffix);
    lines.number(s.UseButtonizer); // 10
    lines.number(s.UseFrame);
    lines.number(s.UsePattern);
    lines.number(s.UseSepia);
    lines.number(s.UseBorder);
    lines.number(s.MakeThumb); // 15
    lines.number(s.PatDepth);
    lines.number(s.PatContrast);
    lines.number(s.PatEdgeOnly);
    lines.storedPath(s.PatFile);
    lines.storedPath(s.FramePath); // 20
    lines.number(s.Reserved1);
    lines.number(s.Reserved2);
    lines.number(s.Reserved3);
    lines.number(s.Reserved4);
    lines.text(s.OutDir); // 25
    lines.number(s.BorderRed);
    lines.number(s.BorderGreen);
    lines.number(s.BorderBlue);
    lines.number(s.BorderWidth);
    lines.wholeNumber(s.SepColorFade); // 30
    lines.number(s.SepCenterFade);
    lines.number(s.SepDevEdge);
    lines.number(s.SepAddName);
    lines.number(s.SepAddDate);
    lines.number(s.SepNegative); // 35
    lines.number(s.ShowGeneralBar);
    lines.number(s.ShowStyleBar);
    lines.number(s.ShowSettingsBar);
    lines.number(s.ShowBarText);
    lines.paneFlag(s.ShowImageBrowser); // 40
    lines.paneFlag(s.ShowFrameBrowser);
    lines.number(s.FrameBrowserWidth);
    lines.number(s.ImageBrowserWidth);
    lines.number(s.GeneralBand);
    lines.number(s.StyleBand); // 45
    lines.number(s.SettingsBand);
    lines.number(s.ProgressBand);
    lines.number(s.GeneralBandWidth);
    lines.truthValue(s.GeneralBandNewRow);
    lines.number(s.StyleBandWidth); // 50
    lines.truthValue(s.StyleBandNewRow);
    lines.number(s.SettingsBandWidth);
    lines.truthValue(s.SettingsBandNewRow);
    lines.number(s.ProgressBandWidth);
    lines.truthValue(s.ProgressBandNewRow); // 55
    lines.number(s.HtmlTitleMode);
    lines.text(s.HtmlTitle);
    lines.number(s.HtmlPerRow);
    lines.number(s.HtmlMakeThumbs);
    lines.text(s.HtmlBackImage); // 60
    lines.number(s.HtmlBackColor.red);
    lines.number(s.HtmlBackColor.green);
    lines.number(s.HtmlBackColor.blue);
    lines.number(s.HtmlTextColor.red);
    lines.number(s.HtmlTextColor.green); // 65
    lines.number(s.HtmlTextColor.blue);
    lines.number(s.HtmlUseHeader);
    lines.fragment(s.HtmlHeader);
    lines.number(s.HtmlUseFooter);
    lines.fragment(s.HtmlFooter); // 70
    lines.text(s.HtmlTitleFont);
    lines.number(s.HtmlAddNames);
    lines.number(s.HtmlAddSizes);
    lines.number(s.HtmlAddDates); // 74
}

class LineWriter
{
public:
    void number(qint16 value) { append(formatInt16(value).toLatin1()); }
    void number(float value) { append(formatFloat(value).toLatin1()); }
    void ranged(qint16 value, SettingRange) { number(value); }
    void wholeNumber(float value) { number(value); }
    // Written as held: the complement belongs to reading (see toggledPaneFlag()).
    void paneFlag(qint16 value) { number(value); }
    void truthValue(bool value) { append(formatBool(value).toLatin1()); }
    void text(const QString &value)
    {
        // A line break cannot live inside a one-line value (a Linux folder
        // name may hold one); dropping it keeps every later line in its place.
        QString line = value;
        line.remove(QLatin1Char('\r'));
        line.remove(QLatin1Char('\n'));
        append(encodeTextLine(line));
    }
    void storedPath(const QString &value) { text(value); }
    void fragment(const QString &value) { append(encodeTextLine(encodeFragment(value))); }

    QByteArray fileText() const { return m_text; }

private:
    void append(const QByteArray &line)
    {
        m_text += line;
        m_text += lineEnd;
    }

    QByteArray m_text;
};

// A text line converts when it could have been typed: a damaged file's
// bytes are no folder or file name to act on.
std::optional<QString> plainText(const QString &line)
{
    if (!isTypedText(line))
        return std::nullopt;
    return line;
}

class LineReader
{
public:
    explicit LineReader(QList<QByteArray> lines)
        : m_lines(std::move(lines))
    { }

    void number(qint16 &field) { read(field, parseInt16); }
    void number(float &field) { read(field, parseFloat); }
    // A number outside the range the dialog offers is taken as its nearest end.
    void ranged(qint16 &field, SettingRange range)
    {
        read(field, [range](QStringView line) -> std::optional<qint16> {
            if (const std::optional<qint16> value = parseInt16(line))
                return qint16(range.held(*value));
            return std::nullopt;
        });
    }
    void wholeNumber(float &field)
    {
        read(field, [](QStringView line) -> std::optional<float> {
            if (const std::optional<qint16> value = parseInt16(line))
                return float(*value);
            return std::nullopt;
        });
    }
    // Stores 1 minus the value: the window's start-up toggle turns it back
    // (see toggledPaneFlag()).
    void paneFlag(qint16 &field)
    {
        read(field, [](QStringView line) -> std::optional<qint16> {
            const std::optional<qint16> value = parseInt16(line);
            if (!value || 1 - int(*value) > 32767)
                return std::nullopt;
            return qint16(1 - *value);
        });
    }
    void truthValue(bool &field) { read(field, parseBool); }
    void text(QString &field) { read(field, plainText); }
    // A path in the file's stored form: its backslashes separate folders.
    void storedPath(QString &field)
    {
        read(field, [](const QString &line) -> std::optional<QString> {
            if (const std::optional<QString> value = plainText(line))
                return localPath(*value);
            return std::nullopt;
        });
    }
    void fragment(QString &field)
    {
        read(field, [](const QString &line) -> std::optional<QString> {
            if (const std::optional<QString> value = plainText(line))
                return decodeFragment(*value);
            return std::nullopt;
        });
    }

private:
    template<typename T, typename Convert> void read(T &field, Convert convert)
    {
        if (m_next >= m_lines.size())
            return;
        if (const std::optional<T> value = convert(decodeTextLine(m_lines.at(m_next++))))
            field = *value;
    }

    QList<QByteArray> m_lines;
    qsizetype m_next = 0;
};

// The value lines of a file's text, without their line ends: CR LF, a lone
// CR or a lone LF each end a line, so files edited on Linux read as well.
QList<QByteArray> valueLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size() && lines.size() < valueLineCount; ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size() && lines.size() < valueLineCount)
        lines.append(text.mid(start)); // the last line, without a line end
    return lines;
}

} // namespace

QString settingsFilePath(const QString &programFolder)
{
    return joinPath(programFolder, QStringLiteral("Orvella.ini"));
}

QByteArray settingsFileText(const Settings &settings)
{
    LineWriter writer;
    forEachLine(writer, settings);
    return writer.fileText();
}

void parseSettingsFileText(const QByteArray &text, Settings &settings)
{
    LineReader reader(valueLines(text));
    forEachLine(reader, settings);
}

bool WriteDefaultSettings(const QString &programFolder, const QString &picturesFolder)
{
    // An empty line 75, then one more line end.
    const QByteArray text
        = settingsFileText(defaultSettings(programFolder, picturesFolder)) + lineEnd + lineEnd;
    return writeWholeFile(settingsFilePath(programFolder), text).ok();
}

Result<void> INILoad(Settings &settings, const QString &programFolder)
{
    const Result<QByteArray> text
        = readSmallFile(settingsFilePath(programFolder), largestSettingsFile);
    if (!text)
        return text.error();
    parseSettingsFileText(*text, settings);
    return {};
}

Result<void> INISave(const Settings &settings, const QString &programFolder)
{
    // A file that cannot be read holds the user's settings, not this
    // session's defaults: writing over it would lose them.
    const QString path = settingsFilePath(programFolder);
    if (QFileInfo(path).isFile()) {
        const Result<QByteArray> text = readSmallFile(path, largestSettingsFile);
        if (!text)
            return Error::because(Error::FileKeptAsItWas, text.error(), path);
    }
    return replaceRegularFile(path, settingsFileText(settings) + lineEnd);
}

} // namespace Orvella
