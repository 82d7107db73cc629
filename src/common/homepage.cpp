#include "common/homepage.h"

#include "common/paths.h"

#include <QFile>

namespace Orvella {

namespace {

// More than any address needs; a stray large file is not read whole.
constexpr qint64 longestLine = 4096;

} // namespace

QString homePageFilePath(const QString &programFolder)
{
    return joinPath(programFolder, QStringLiteral("Orvella-web.txt"));
}

QString homePageAddress(const QString &programFolder)
{
    QFile file(homePageFilePath(programFolder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (int line = 0; line < 64 && !file.atEnd(); ++line) {
        // An editor may have put a byte-order mark first.
        const QString text
            = QString::fromUtf8(file.readLine(longestLine)).remove(QChar(0xFEFF)).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace Orvella
