#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Orvella {

// A colour kept in the settings file as three lines, red, green and blue (0..255).
struct RgbTriple
{
    qint16 red = 0;
    qint16 green = 0;
    qint16 blue = 0;

    friend bool operator==(const RgbTriple &, const RgbTriple &) = default;
};

// A few kilobytes of file can declare a picture that takes minutes and
// gigabytes to decode; 300 megapixels is beyond any camera made.
constexpr qint64 DefaultMaxImagePixels = qint64(300) * 1000 * 1000;

// How many folders File > Recent Folders remembers.
constexpr int MaxRecentFolders = 8;

// The album page: the table of fixed width, or the page for phones and tablets.
enum class AlbumStyle { Classic, Modern };

// Every persisted setting, one field per line of Orvella.ini, in file order,
// then the settings that file cannot hold. Every field of the
// file starts at zero, false or empty, as at process start; the values
// a new settings file holds come from defaultSettings(). The main window owns
// the one instance and uses it on the user-interface thread only.
//
// Flags are 0 (off) or 1 (on). Folder paths end with a separator. Stored paths
// keep the file's historical form where it matters: an OutDir beginning with
// a backslash names a folder below the current image folder.
struct Settings
{
    qint16 BtnStrength = 0; // 1: buttonizer strength, percent
    qint16 BtnDepth = 0; // buttonizer edge depth, pixels
    qint16 ThumbSize = 0; // longer side of a thumbnail, pixels
    QString CurDir; // current image folder
    qint16 JpegQuality = 0; // 5: 1..100
    qint16 BtnEdgeOnly = 0;
    qint16 BtnContrast = 0;
    QString OutPrefix;
    QString OutSuffix;
    qint16 UseButtonizer = 0; // 10: effect switches
    qint16 UseFrame = 0;
    qint16 UsePattern = 0;
    qint16 UseSepia = 0;
    qint16 UseBorder = 0;
    qint16 MakeThumb = 0; // 15: 1 scales to ThumbSize, otherwise the source size is kept
    qint16 PatDepth = 0;
    qint16 PatContrast = 0;
    qint16 PatEdgeOnly = 0;
    QString PatFile; // pattern image
    QString FramePath; // 20: folder of the current frame
    float Reserved1 = 0; // 21..24: kept and written back, used by nothing
    float Reserved2 = 0;
    float Reserved3 = 0;
    float Reserved4 = 0;
    QString OutDir; // 25: output location
    qint16 BorderRed = 0;
    qint16 BorderGreen = 0;
    qint16 BorderBlue = 0;
    qint16 BorderWidth = 0;
    float SepColorFade = 0; // 30: a whole number, percent
    qint16 SepCenterFade = 0;
    qint16 SepDevEdge = 0;
    qint16 SepAddName = 0;
    qint16 SepAddDate = 0;
    qint16 SepNegative = 0; // 35
    qint16 ShowGeneralBar = 0;
    qint16 ShowStyleBar = 0;
    qint16 ShowSettingsBar = 0;
    qint16 ShowBarText = 0;
    qint16 ShowImageBrowser = 0; // 40: complemented on loading, see toggledPaneFlag()
    qint16 ShowFrameBrowser = 0; // 41: likewise
    qint16 FrameBrowserWidth = 0; // pixels
    qint16 ImageBrowserWidth = 0; // pixels
    qint16 GeneralBand = 0; // 44..47: band number (1..4) of each tool bar
    qint16 StyleBand = 0;
    qint16 SettingsBand = 0;
    qint16 ProgressBand = 0;
    qint16 GeneralBandWidth = 0; // 48..55: width and new-row state of each band
    bool GeneralBandNewRow = false;
    qint16 StyleBandWidth = 0; // 50
    bool StyleBandNewRow = false;
    qint16 SettingsBandWidth = 0;
    bool SettingsBandNewRow = false;
    qint16 ProgressBandWidth = 0;
    bool ProgressBandNewRow = false; // 55
    qint16 HtmlTitleMode = 0; // 0 folder name, 1 none, 2 HtmlTitle
    QString HtmlTitle;
    qint16 HtmlPerRow = 0;
    qint16 HtmlMakeThumbs = 0;
    QString HtmlBackImage; // 60: file name, or "none"
    RgbTriple HtmlBackColor; // 61..63
    RgbTriple HtmlTextColor; // 64..66
    qint16 HtmlUseHeader = 0;
    QString HtmlHeader; // HTML fragment, line breaks as CR LF
    qint16 HtmlUseFooter = 0;
    QString HtmlFooter; // 70: likewise
    QString HtmlTitleFont;
    qint16 HtmlAddNames = 0;
    qint16 HtmlAddSizes = 0;
    qint16 HtmlAddDates = 0; // 74

    // Not in Orvella.ini, whose layout is fixed, but in the extra-settings
    // file beside it (extrasettings.h). An image file that declares more
    // pixels than this is refused before anything of it is decoded; the
    // command line may set it for a run.
    qint64 maxImagePixels = DefaultMaxImagePixels;
    // Also read the formats the format table (imaging/imageformats.h) reads
    // only on request, and the other names it takes for those always read
    // (JPEGs named other than .jpg).
    bool allFormats = false;
    AlbumStyle albumStyle = AlbumStyle::Classic;
    // The address "Orvella on the Web" opens; empty when none is set.
    QString homePage;
    // The folders whose images were looked at last, most recent first, each
    // ending in '/'; at most MaxRecentFolders.
    QStringList recentFolders;
    // The switches of the effects Orvella.ini has no line for, by their key
    // ("UseGreyscale"; the effect chain's table names them): 0 off, and a
    // key not held is off too.
    QMap<QString, qint16> effectSwitchesByKey;

    friend bool operator==(const Settings &, const Settings &) = default;
};

// The values that WriteDefaultSettings() puts into a new settings file. The
// program folder is the executable's folder; the pictures folder is the
// user's (QStandardPaths::PicturesLocation), passed in so tests can use
// folders of their own.
Settings defaultSettings(const QString &programFolder, const QString &picturesFolder);

// The pictures folder with a trailing '/' when it holds at least one ordinary
// file (a regular file whose name does not begin with a dot); otherwise the
// program folder, without a trailing '/'.
QString defaultCurDir(const QString &programFolder, const QString &picturesFolder);

// What a pane toggle of the window does to ShowImageBrowser or
// ShowFrameBrowser: |1 - flag|. Loading stores 1 minus the flag read from the
// file and the window runs each toggle once at start-up, which restores the
// saved value and shows or hides the pane to match; saving writes the flags as
// they are. The two halves only work together.
qint16 toggledPaneFlag(qint16 flag);

// The record that reading the settings file starts from: the defaults, with
// the two pane flags in the complemented form that loading stores. So every
// field the file does not supply (no file, a short or damaged one) keeps its
// default, never zero or empty: an empty output location or a quality of 0
// would turn a run into one that overwrites the photographs themselves.
Settings settingsBeforeLoading(const QString &programFolder, const QString &picturesFolder);

} // namespace Orvella
