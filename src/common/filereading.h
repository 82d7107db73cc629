#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>

namespace Orvella {

// Reads the whole of a small file that anyone able to write its folder may
// have replaced by something else. Only a regular file (after following
// links) of at most `maxBytes` is read: a named pipe, a device or a folder is
// refused without waiting on it or reading from it, and a larger file is
// refused rather than read in part. The check is made on the opened file, so
// swapping the name for something else in between cannot fool it. The error
// names the file and says why. Safe to call from any thread.
Result<QByteArray> readSmallFile(const QString &path, qint64 maxBytes);

// The same checks and read, on a file already opened (without blocking);
// `path` names it in the error. The descriptor stays open.
Result<QByteArray> readOpenedSmallFile(int fd, const QString &path, qint64 maxBytes);

} // namespace Orvella
