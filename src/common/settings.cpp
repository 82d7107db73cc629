/*
 * Builds the settings that apply where no file supplies them. defaultSettings() fills a record
 * from the two folders it is given, and defaultCurDir() looks at the disk to choose the starting
 * image folder. settingsBeforeLoading() takes that record and flips its two pane flags, so they
 * have the same form as flags read from a file.
 */
#include "common/settings.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>
#include <cstdlib>

namespace Orvella {

namespace {

// The program folder as the start of a path below it: no trailing '/'.
QString folderPrefix(const QString &folder)
{
    // Callers append "/Frames/..." and the like, so "/opt/x//" becomes "/opt/x"; "/" becomes
    // empty, which still gives a path from the root.
    QString prefix = folder;
    while (prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    return prefix;
}

bool holdsOrdinaryFile(const QString &folder)
{
    if (folder.isEmpty()) // QDir would read "" as the working folder
        return false;
    // Without QDir::Hidden and QDir::System the listing leaves out dot-files,
    // sockets, devices and broken links.
    QDirIterator it(folder, QDir::Files);
    // One match is enough, so the listing stops there. Subfolders are not entered: a folder that
    // holds only folders counts as having no file.
    return it.hasNext();
}

} // namespace

QString defaultCurDir(const QString &programFolder, const QString &picturesFolder)
{
    if (holdsOrdinaryFile(picturesFolder)) {
        return picturesFolder.endsWith(QLatin1Char('/')) ? picturesFolder
                                                         : picturesFolder + QLatin1Char('/');
    }
    const QString prefix = folderPrefix(programFolder);
    return prefix.isEmpty() ? programFolder : prefix; // the root folder keeps its '/'
}

Settings defaultSettings(const QString &programFolder, const QString &picturesFolder)
{
    const QString program = folderPrefix(programFolder);

    // Fields not assigned below keep their initial zero, false or empty value, so the effect
    // switches such as UseFrame start off.
    Settings s;
    s.BtnStrength = 80;
    s.BtnDepth = 5;
    s.ThumbSize = 120;
    s.CurDir = defaultCurDir(programFolder, picturesFolder);
    s.JpegQuality = 90;
    s.BtnEdgeOnly = 1;
    s.BtnContrast = 90;
    s.MakeThumb = 1;
    s.PatDepth = 6;
    s.PatContrast = 80;
    s.PatEdgeOnly = 1;
    s.PatFile = program + QStringLiteral("/Backgrounds/backgnd.jpg");
    s.FramePath = program + QStringLiteral("/Frames/Modern/Knit Roses/");
    s.Reserved1 = 7020;
    s.Reserved2 = 2415;
    s.Reserved3 = 3750;
    s.Reserved4 = 11535;
    // The stored form of the folder "index" below the current image folder.
    s.OutDir = QStringLiteral("\\index\\");
    s.BorderRed = 90;
    s.BorderGreen = 27;
    s.BorderBlue = 20;
    s.BorderWidth = 1;
    s.SepColorFade = 80;
    s.SepCenterFade = 40;
    s.SepDevEdge = 1;
    s.SepAddDate = 1;
    s.ShowGeneralBar = 1;
    s.ShowStyleBar = 1;
    s.ShowSettingsBar = 1;
    s.ShowBarText = 1;
    s.ShowImageBrowser = 1;
    s.ShowFrameBrowser = 1;
    s.FrameBrowserWidth = 182;
    s.ImageBrowserWidth = 267;
    s.GeneralBand = 1;
    s.StyleBand = 2;
    s.SettingsBand = 4;
    s.ProgressBand = 3;
    s.GeneralBandWidth = 670;
    s.GeneralBandNewRow = false;
    s.StyleBandWidth = 296;
    s.StyleBandNewRow = true;
    s.SettingsBandWidth = 46;
    s.SettingsBandNewRow = true;
    s.ProgressBandWidth = 850;
    s.ProgressBandNewRow = false;
    s.HtmlTitleMode = 0;
    s.HtmlPerRow = 4;
    s.HtmlMakeThumbs = 1;
    s.HtmlBackImage = QStringLiteral("none");
    s.HtmlBackColor = { 255, 255, 255 };
    s.HtmlTextColor = { 0, 0, 0 };
    s.HtmlTitleFont = QStringLiteral("Arial");
    s.HtmlAddNames = 1;
    return s;
}

qint16 toggledPaneFlag(qint16 flag)
{
    // Worked out as int, then capped to fit qint16: a stored -4 (file value 5) gives 5 again,
    // while -32768 would give 32769 and is held at 32767.
    return qint16(std::min(std::abs(1 - int(flag)), 32767));
}

Settings settingsBeforeLoading(const QString &programFolder, const QString &picturesFolder)
{
    Settings settings = defaultSettings(programFolder, picturesFolder);
    // The default 1 becomes 0 here; if the file has no such line, the window's start-up toggle
    // makes it 1 again and the pane shows.
    settings.ShowImageBrowser = toggledPaneFlag(settings.ShowImageBrowser);
    settings.ShowFrameBrowser = toggledPaneFlag(settings.ShowFrameBrowser);
    return settings;
}

} // namespace Orvella
