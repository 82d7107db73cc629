#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>

namespace Orvella {

// Writes the whole of `bytes` to `path` through a temporary file that takes
// the old file's place only once every byte has reached the disk. On any
// failure (a full disk among them) the temporary file goes, the old file
// stays as it was, and the error names the file and the system's reason.
// A symbolic link at `path` is replaced by the file, never written through.
Result<void> writeWholeFile(const QString &path, const QByteArray &bytes);

// As writeWholeFile, for a settings file its owner may keep elsewhere: a
// link is followed to its target, but a device or a pipe there (or at
// `path`) is nothing to replace, so only a regular file (or none) is
// written.
Result<void> replaceRegularFile(const QString &path, const QByteArray &bytes);

} // namespace Orvella
