#include "app/startup.h"

#include "app/settingsfile.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace Orvella {

Settings LoadStartupSettings(const QString &programFolder, const QString &picturesFolder,
                             FrameLibrary &library, JobHost &host)
{
    if (!QFileInfo::exists(settingsFilePath(programFolder)))
        WriteDefaultSettings(programFolder, picturesFolder);

    // Scanned before the settings are read: reading them ends by restoring
    // the saved frame from the library.
    library.LoadBorders(programFolder, host);

    Settings settings;
    if (!INILoad(settings, programFolder)) {
        settings = DefaultSettings(programFolder, picturesFolder);
        // Loading stores the two pane flags complemented; match what INILoad
        // would have left, so the window's start-up toggles work the same.
        settings.ShowImageBrowser = qint16(1 - settings.ShowImageBrowser);
        settings.ShowFrameBrowser = qint16(1 - settings.ShowFrameBrowser);
    }
    library.RestoreFrameSelection(settings);
    return settings;
}

QString userPicturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

} // namespace Orvella
