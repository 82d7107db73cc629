#pragma once

#include <QString>

namespace Orvella {

// Stored paths keep the settings file's historical form, where a backslash
// separates folders. On reading, every backslash means '/'.
QString localPath(const QString &storedPath);

// folder + name with exactly one '/' between them; the folder may be stored
// with or without its trailing separator.
QString joinPath(const QString &folder, const QString &name);

// The folder as the program keeps folder paths: local form, ending in '/'.
QString withTrailingSlash(const QString &folder);

} // namespace Orvella
