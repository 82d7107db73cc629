#include "common/extrasettings.h"

#include "common/filereading.h"
#include "common/filewriting.h"
#include "common/paths.h"

#include <QFileInfo>
#include <QHash>
#include <QList>

#include <cmath>

namespace Orvella {

namespace {

constexpr qint64 largestFile = 64 * 1024;

// Whole megapixels keep the file readable; the limit itself is in pixels.
constexpr qint64 pixelsPerMegapixel = 1000 * 1000;
constexpr qint64 largestMegapixels = 100000;

// The keys in file order, each with how its value is written and read.
// Reading and writing both walk this one list, so they cannot drift apart.
template<typename Keys, typename SettingsRecord> void forEachKey(Keys &keys, SettingsRecord &s)
{
    keys.megapixels("MaxMegapixels", s.maxImagePixels);
    keys.flag("AllFormats", s.allFormats);
    keys.albumStyle("AlbumStyle", s.albumStyle);
}

struct Writer
{
    QByteArray text;

    void line(const char *key, const QByteArray &value) { text += key + ('=' + value) + '\n'; }
    void megapixels(const char *key, qint64 pixels)
    {
        line(key, QByteArray::number((pixels + pixelsPerMegapixel - 1) / pixelsPerMegapixel));
    }
    void flag(const char *key, bool on) { line(key, on ? "1" : "0"); }
    void albumStyle(const char *key, AlbumStyle style)
    {
        line(key, style == AlbumStyle::Modern ? "modern" : "classic");
    }
};

struct Reader
{
    QHash<QByteArray, QByteArray> values;

    void megapixels(const char *key, qint64 &pixels) const
    {
        bool ok = false;
        const qint64 n = values.value(key).toLongLong(&ok);
        if (ok && n >= 1 && n <= largestMegapixels)
            pixels = n * pixelsPerMegapixel;
    }
    void flag(const char *key, bool &on) const
    {
        const QByteArray v = values.value(key);
        if (v == "0" || v == "1")
            on = v == "1";
    }
    void albumStyle(const char *key, AlbumStyle &style) const
    {
        const QByteArray v = values.value(key).toLower();
        if (v == "classic")
            style = AlbumStyle::Classic;
        else if (v == "modern")
            style = AlbumStyle::Modern;
    }
};

} // namespace

QString extraSettingsFilePath(const QString &programFolder)
{
    return joinPath(programFolder, QStringLiteral("Orvella-extra.ini"));
}

QByteArray extraSettingsText(const Settings &settings)
{
    Writer writer;
    forEachKey(writer, settings);
    return writer.text;
}

void parseExtraSettingsText(const QByteArray &text, Settings &settings)
{
    Reader reader;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        const qsizetype equals = line.indexOf('=');
        if (line.isEmpty() || line.startsWith('#') || equals <= 0)
            continue;
        reader.values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    forEachKey(reader, settings);
}

Result<void> loadExtraSettings(Settings &settings, const QString &programFolder)
{
    const QString path = extraSettingsFilePath(programFolder);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    const Result<QByteArray> text = readSmallFile(path, largestFile);
    if (!text)
        return text.error();
    parseExtraSettingsText(*text, settings);
    return {};
}

Result<void> saveExtraSettings(const Settings &settings, const QString &programFolder)
{
    return replaceRegularFile(extraSettingsFilePath(programFolder), extraSettingsText(settings));
}

} // namespace Orvella
