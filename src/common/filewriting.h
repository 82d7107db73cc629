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

// As writeWholeFile, for the file `name` of the folder open as `folderFd`
// (which a caller may have reached without following links); `path` names
// the file in the error. This is the one rule both follow: the temporary
// file is NAME.XXXXXXX.part beside it (NAME shortened where the whole would
// not fit in a file name, so any name that fits can be written), held
// locked until it has taken the file's place.
Result<void> writeWholeFileAt(
    int folderFd, const QByteArray &name, const QByteArray &bytes, const QString &path);

// True for a name writeWholeFile gives its temporary files.
bool isTemporaryFileName(const QByteArray &name);

// Removes the temporary file `name` of the folder open as `folderFd` when it
// is a regular file no writer holds any longer (one left by a run that was
// killed): a run writing it at the same time keeps it. True when removed.
bool removeAbandonedTemporary(int folderFd, const QByteArray &name);

// As writeWholeFile, for a settings file its owner may keep elsewhere: a
// link is followed to its target, but a device or a pipe there (or at
// `path`) is nothing to replace, so only a regular file (or none) is
// written.
Result<void> replaceRegularFile(const QString &path, const QByteArray &bytes);

} // namespace Orvella
