#include "app/startup.h"

#include "app/settingsfile.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace Orvella {

Settings LoadStartupSettings(const QString &programFolder, const QString &picturesFolder)
{
    if (!QFileInfo::exists(settingsFilePath(programFolder)))
        WriteDefaultSettings(programFolder, picturesFolder);

    // The frame library is scanned at this point, before the settings are
    // read, because reading them restores the saved frame from the library.

    Settings settings;
    if (!INILoad(settings, programFolder)) {
        settings = DefaultSettings(programFolder, picturesFolder);
        // Loading stores the two pane flags complemented; match what INILoad
        // would have left, so the window's start-up toggles work the same.
        settings.ShowImageBrowser = qint16(1 - settings.ShowImageBrowser);
        settings.ShowFrameBrowser = qint16(1 - settings.ShowFrameBrowser);
    }
    return settings;
}

QString userPicturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

} // namespace Orvella
