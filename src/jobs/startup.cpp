#include "jobs/startup.h"

#include "common/extrasettings.h"
#include "common/settingsfile.h"
#include "jobs/jobmessages.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace Orvella {

Settings loadStartupSettings(const QString &programFolder, const QString &picturesFolder,
    FrameLibrary &library, JobHost &host)
{
    // A link that leads nowhere is the user's (a disk not mounted): left
    // alone, never replaced by a file of defaults.
    const QFileInfo file(settingsFilePath(programFolder));
    if (!file.exists() && !file.isSymLink())
        WriteDefaultSettings(programFolder, picturesFolder);

    // Scanned before the settings are read: reading them ends by restoring
    // the saved frame from the library.
    if (library.LoadBorders(programFolder) == FrameLibrary::Scan::TooManyCategories)
        host.showMessage(MessageIcon::None, tooManyCategoriesMessage());

    // Whatever the file does not supply (no file, a short or damaged one)
    // keeps its default.
    Settings settings = settingsBeforeLoading(programFolder, picturesFolder);
    const Result<void> loaded = INILoad(settings, programFolder);
    // A file that is there but cannot be read (a link to a device, a pipe, a
    // huge file) is said; a missing one is not news.
    if (!loaded && QFileInfo::exists(settingsFilePath(programFolder))) {
        host.showMessage(
            MessageIcon::Exclamation, settingsUnreadableMessage(failureText(loaded.error())));
    }
    const Result<void> extra = loadExtraSettings(settings, programFolder);
    if (!extra) {
        host.showMessage(
            MessageIcon::Exclamation, extraSettingsUnreadableMessage(failureText(extra.error())));
    }
    library.RestoreFrameSelection(settings);
    return settings;
}

QString userPicturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

} // namespace Orvella
