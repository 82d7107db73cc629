#include "common/filewriting.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace Orvella {

namespace {

// Qt's own text for a failed write is often "Unknown error"; the system's
// reason ("No space left on device") tells the user what to do.
QString reasonFor(const QSaveFile &file)
{
    const int error = errno;
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString();
}

} // namespace

Result<void> writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    auto failure = [&](const QString &reason) {
        file.cancelWriting();
        return Error { QStringLiteral("Could not write \"%1\": %2.").arg(path, reason) };
    };
    // Unbuffered, so that a failing write is seen at once: Qt 6.4 commits a
    // file whose buffered write failed only at the final flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(file.errorString());
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return failure(reasonFor(file));
    errno = 0;
    if (!file.commit())
        return failure(reasonFor(file));
    return {};
}

Result<void> replaceRegularFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        return Error {
            QStringLiteral("Could not write \"%1\": it is not a regular file.").arg(path)
        };
    return writeWholeFile(path, bytes);
}

} // namespace Orvella
