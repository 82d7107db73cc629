#pragma once

#include <QString>

namespace Orvella {

// The settings file and frame packages keep paths in their historical stored
// form, where a backslash separates folders. Only those stored forms go
// through localPath(); a name found on disk or given by the user is used as it
// is, since a backslash is an ordinary character of a Linux file name.
QString localPath(const QString &storedPath);

// folder + name with exactly one '/' between them; the folder may come with
// or without its trailing '/'.
QString joinPath(const QString &folder, const QString &name);

// The folder as the program keeps folder paths: ending in '/'.
QString withTrailingSlash(const QString &folder);

// The absolute path with symbolic links and "." and ".." resolved, also for a
// path that does not exist yet: its longest existing part is resolved and the
// rest appended. Two paths that name the same file give the same text.
QString resolvedPath(const QString &path);

// True when `path` is `folder` or lies below it, links resolved on both sides.
bool isSameOrBelow(const QString &path, const QString &folder);

} // namespace Orvella
