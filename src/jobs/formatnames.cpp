#include "jobs/formatnames.h"

#include "imaging/imageformats.h"

#include <QStringList>

namespace Orvella {

namespace {

// "A, B and C": the words joined as a sentence lists them.
QString listed(const QStringList &words, const QString &lastJoin)
{
    if (words.size() < 2)
        return words.join(QString());
    return words.first(words.size() - 1).join(QStringLiteral(", ")) + lastJoin + words.last();
}

QStringList namesReadOnRequest()
{
    QStringList names;
    for (const ImageFormat &format : imageFormats())
        if (format.readOnRequest())
            names << format.name;
    return names;
}

} // namespace

QString formatsReadOnRequest()
{
    return listed(namesReadOnRequest(), QStringLiteral(" and "));
}

QString formatsReadOnRequestAsChoice()
{
    return listed(namesReadOnRequest(), QStringLiteral(" or "));
}

QString allFormatsSwitchText()
{
    return QStringLiteral("Also read %1 photos").arg(formatsReadOnRequest());
}

QString otherNamesReadOnRequest()
{
    QStringList parts;
    for (const ImageFormat &format : imageFormats()) {
        if (format.readOnRequest() || format.extensionsOnRequest.isEmpty())
            continue;
        QStringList names;
        for (const QString &extension : format.extensionsOnRequest)
            names << QLatin1Char('.') + extension;
        parts << QStringLiteral("%1s named %2").arg(format.name, names.join(QStringLiteral(", ")));
    }
    return listed(parts, QStringLiteral(" and "));
}

} // namespace Orvella
