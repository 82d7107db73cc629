#include "common/extrasettings.h"

#include "common/filereading.h"
#include "common/filewriting.h"
#include "common/homepage.h"
#include "common/paths.h"

#include <QFileInfo>
#include <QHash>
#include <QList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Orvella {

namespace {

constexpr qint64 largestExtraSettingsFile = 64 * 1024;

// Whole megapixels keep the file readable; the limit itself is in pixels.
constexpr qint64 pixelsPerMegapixel = 1000 * 1000;
constexpr qint64 largestMegapixels = 100000;

constexpr const char *homePageKey = "HomePage";

// The keys in file order, each with how its value is written and read.
// Reading and writing both walk this one list, so they cannot drift apart.
template<typename Keys, typename SettingsRecord> void forEachKey(Keys &keys, SettingsRecord &s)
{
    keys.megapixels("MaxMegapixels", s.maxImagePixels);
    keys.flag("AllFormats", s.allFormats);
    keys.albumStyle("AlbumStyle", s.albumStyle);
    keys.string(homePageKey, s.homePage);
    keys.folders("RecentFolder", s.recentFolders);
    keys.switches("Use", s.effectSwitchesByKey);
}

// A value is one line: text that holds a line break cannot be kept.
bool fitsOnALine(const QString &value)
{
    return !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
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
    void string(const char *key, const QString &value)
    {
        line(key, fitsOnALine(value) ? value.toUtf8() : QByteArray());
    }
    // RecentFolder1, RecentFolder2, ...: one line per folder, most recent first.
    void folders(const char *key, const QStringList &folders)
    {
        int number = 0;
        for (const QString &folder : folders) {
            if (number == MaxRecentFolders)
                break;
            if (fitsOnALine(folder))
                line((key + QByteArray::number(++number)).constData(), folder.toUtf8());
        }
    }
    // UseGreyscale=1, ...: the effects' switches Orvella.ini has no line for,
    // each under its own key (beginning with `prefix`), in the keys' order.
    void switches(const char *, const QMap<QString, qint16> &switches)
    {
        for (auto it = switches.cbegin(); it != switches.cend(); ++it)
            line(it.key().toLatin1().constData(), QByteArray::number(it.value()));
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
    void string(const char *key, QString &value) const
    {
        if (values.contains(key))
            value = QString::fromUtf8(values.value(key));
    }
    // Only absolute paths, in their numbered order; a gap in the numbers is
    // passed over. The list is replaced only when the file names a folder.
    void folders(const char *key, QStringList &folders) const
    {
        QStringList read;
        for (int number = 1; number <= MaxRecentFolders; ++number) {
            const QString folder
                = QString::fromUtf8(values.value(key + QByteArray::number(number)));
            if (folder.startsWith(QLatin1Char('/')) && !read.contains(withTrailingSlash(folder)))
                read << withTrailingSlash(folder);
        }
        if (!read.isEmpty())
            folders = read;
    }
    // Every key beginning with `prefix` whose value is a whole number: the
    // keys are the effect chain's, and one of another version is kept too.
    void switches(const char *prefix, QMap<QString, qint16> &switches) const
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            bool ok = false;
            const qint16 value = it.value().toShort(&ok);
            if (ok && it.key().startsWith(prefix)
                && it.key().size() > qsizetype(std::strlen(prefix)))
                switches.insert(QString::fromLatin1(it.key()), value);
        }
    }
};

// The keys in file order; RecentFolder stands for its numbered lines.
struct KeyNames
{
    QList<QByteArray> names;

    void megapixels(const char *key, qint64) { names << key; }
    void flag(const char *key, bool) { names << key; }
    void albumStyle(const char *key, AlbumStyle) { names << key; }
    void string(const char *key, const QString &) { names << key; }
    void folders(const char *key, const QStringList &) { names << key; }
    void switches(const char *, const QMap<QString, qint16> &switches)
    {
        for (auto it = switches.cbegin(); it != switches.cend(); ++it)
            names << it.key().toLatin1();
    }
};

// The lines of one setting in a file's text: its key, or its key and a number.
QByteArray linesOf(const QByteArray &text, const QByteArray &name)
{
    QByteArray found;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray key = line.left(line.indexOf('='));
        const QByteArray number = key.mid(name.size());
        const bool numbered = !number.isEmpty()
            && std::all_of(
                number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (key.startsWith(name) && (number.isEmpty() || numbered))
            found += line + '\n';
    }
    return found;
}

// An editor may have put a byte-order mark first.
const QByteArray byteOrderMark = "\xEF\xBB\xBF";

Reader readLines(const QByteArray &text)
{
    Reader reader;
    const QByteArray body = text.startsWith(byteOrderMark) ? text.mid(3) : text;
    for (QByteArray line : body.split('\n')) {
        line = line.trimmed();
        const qsizetype equals = line.indexOf('=');
        if (line.isEmpty() || line.startsWith('#') || equals <= 0)
            continue;
        reader.values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return reader;
}

// The setting a line of the file belongs to, as an index into `names` (its
// key, or its key and a number); -1 for a comment, an empty or unknown line.
qsizetype settingOfLine(QByteArray line, const QList<QByteArray> &names)
{
    line = line.trimmed();
    const qsizetype equals = line.indexOf('=');
    if (line.isEmpty() || line.startsWith('#') || equals <= 0)
        return -1;
    const QByteArray key = line.left(equals).trimmed();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray number = key.mid(names[i].size());
        if (key.startsWith(names[i]) && std::all_of(number.begin(), number.end(), [](char c) {
                return c >= '0' && c <= '9';
            }))
            return i;
    }
    return -1;
}

// The file's text with the lines of each setting in `names` replaced by
// `lines` of it: they take the place of its first line in the file, or go
// last when the file has none. Every other line (comments, keys of another
// version) stays as it is, where it is.
QByteArray mergedText(
    const QByteArray &file, const QList<QByteArray> &names, const QList<QByteArray> &lines)
{
    const bool marked = file.startsWith(byteOrderMark);
    const QByteArray body = marked ? file.mid(byteOrderMark.size()) : file;
    QList<QByteArray> fileLines = body.split('\n');
    if (fileLines.last().isEmpty())
        fileLines.removeLast(); // after the last line end, or all of an empty file
    QByteArray text = marked ? byteOrderMark : QByteArray();
    QList<bool> placed(names.size(), false);
    for (const QByteArray &line : std::as_const(fileLines)) {
        const qsizetype setting = settingOfLine(line, names);
        if (setting < 0) {
            text += line + '\n';
        } else if (!placed[setting]) {
            text += lines[setting];
            placed[setting] = true;
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!placed[i])
            text += lines[i];
    }
    return text;
}

// Reads the file's text, when there is a file; a missing one is empty.
Result<QByteArray> readExtraSettingsFile(const QString &path)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return QByteArray();
    return readSmallFile(path, largestExtraSettingsFile);
}

// The file's text into the record. Until the file has a HomePage line, an
// address the user wrote in the home-page text file is taken over; the next
// save writes the line.
void applyExtraSettingsText(
    const QByteArray &text, Settings &settings, const QString &programFolder)
{
    const Reader reader = readLines(text);
    forEachKey(reader, settings);
    if (!reader.values.contains(homePageKey))
        settings.homePage = homePageInTextFile(programFolder);
}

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
    const Reader reader = readLines(text);
    forEachKey(reader, settings);
}

Result<void> loadExtraSettings(Settings &settings, const QString &programFolder)
{
    const Result<QByteArray> read = readExtraSettingsFile(extraSettingsFilePath(programFolder));
    if (!read)
        return read.error();
    applyExtraSettingsText(*read, settings, programFolder);
    return {};
}

Result<void> saveExtraSettings(const Settings &settings, const QString &programFolder)
{
    return replaceRegularFile(extraSettingsFilePath(programFolder), extraSettingsText(settings));
}

Result<void> saveExtraSettings(
    const Settings &settings, const QString &programFolder, const Settings &asLoaded)
{
    // A file gone holds no edit to keep. One that is there but cannot be read
    // (too long, say) holds lines this session never understood: writing the
    // session's settings in its place would lose them, so it stays as it is.
    const QString path = extraSettingsFilePath(programFolder);
    QByteArray file;
    Settings onDisk = asLoaded;
    if (!QFileInfo::exists(path)) {
        onDisk = settings;
    } else {
        const Result<QByteArray> read = readExtraSettingsFile(path);
        if (!read) {
            return Error::because(Error::FileKeptAsItWas, read.error(), path);
        }
        file = *read;
        applyExtraSettingsText(file, onDisk, programFolder);
    }
    const QByteArray now = extraSettingsText(settings);
    const QByteArray before = extraSettingsText(asLoaded);
    const QByteArray there = extraSettingsText(onDisk);
    KeyNames keys;
    forEachKey(keys, std::as_const(settings));
    QList<QByteArray> lines;
    for (const QByteArray &name : std::as_const(keys.names)) {
        const QByteArray ours = linesOf(now, name);
        lines << (ours != linesOf(before, name) ? ours : linesOf(there, name));
    }
    const QByteArray text = mergedText(file, keys.names, lines);
    return replaceRegularFile(path, text);
}

} // namespace Orvella
