#include "common/homepage.h"

#include "common/extrasettings.h"
#include "common/filereading.h"
#include "common/paths.h"
#include "common/settings.h"

#include <QList>

namespace Orvella {

namespace {

// Far more than any address and a few empty lines before it need.
constexpr qint64 largestHomePageFile = 64 * 1024;

} // namespace

QString homePageAddress(const QString &programFolder)
{
    Settings settings;
    if (!loadExtraSettings(settings, programFolder))
        return {};
    return settings.homePage.trimmed();
}

QString homePageTextFilePath(const QString &programFolder)
{
    return joinPath(programFolder, QStringLiteral("Orvella-web.txt"));
}

QString homePageInTextFile(const QString &programFolder)
{
    // Read only when it is a plain, small file: a pipe in its place would
    // hold the window.
    const Result<QByteArray> file
        = readSmallFile(homePageTextFilePath(programFolder), largestHomePageFile);
    if (!file)
        return {};
    for (const QByteArray &line : file->split('\n')) {
        // An editor may have put a byte-order mark first.
        const QString text = QString::fromUtf8(line).remove(QChar(0xFEFF)).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace Orvella
