#include "album/albumbackground.h"

#include "common/filewriting.h"
#include "common/paths.h"
#include "imaging/imageloader.h"
#include "jobs/albummessages.h"
#include "jobs/failuremessages.h"

#include <QDir>
#include <QFile>

namespace Orvella {

// The background is copied as it is into index/ under the very name the page
// gives it, whatever its format (browsers show JPEG, GIF and BMP alike) and
// whatever the output settings. Empty when there is none or it cannot be had.
QString placeBackground(const Settings &settings, const QString &programFolder,
    const QString &albumFolder, JobHost &host)
{
    const QString name = settings.HtmlBackImage;
    if (name.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 || name.isEmpty())
        return {};
    const QString source = joinPath(programFolder, QStringLiteral("Backgrounds/") + name);
    auto fail = [&](const QString &reason) {
        host.showMessage(MessageIcon::Exclamation, backgroundNotLoadedMessage(source, reason));
        return QString();
    };
    // Only a plain name of the Backgrounds folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')))
        return fail(backgroundNotPlainNameReason());
    const Result<Picture> picture = LoadPictureFile(source);
    if (!picture)
        return fail(failureText(picture.error()));
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QString thumbs = albumFolder + QStringLiteral("index/");
    if (!QDir().mkpath(thumbs))
        return fail(backgroundFolderNotMadeReason());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    const Result<void> copied = writeWholeFile(thumbs + name, bytes);
    if (!copied) {
        // It was read: the copy beside the thumbnails is what failed.
        host.showMessage(
            MessageIcon::Exclamation, backgroundNotWrittenMessage(failureText(copied.error())));
        return QString();
    }
    return name;
}

} // namespace Orvella
