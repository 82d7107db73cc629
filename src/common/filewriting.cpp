#include "common/filewriting.h"

#include <QSaveFile>

namespace Orvella {

Result<void> writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Qt 6.4 commits a file whose buffered write failed at the final flush,
    // so the write and the flush are each checked before committing.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
        && file.commit())
        return {};
    const QString reason = file.errorString();
    file.cancelWriting();
    return Error { QStringLiteral("Could not write \"%1\": %2.").arg(path, reason) };
}

} // namespace Orvella
