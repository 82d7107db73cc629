#pragma once

#include <QString>
#include <QStringList>

namespace Orvella {

// The image files of a folder as the image browser lists them: regular files
// matching *.jpg, *.bmp or *.gif in any letter case, not hidden (a name
// beginning with a dot), sorted by name without regard to case.
QStringList listImageFiles(const QString &folder);

bool hasImageExtension(const QString &fileName);

} // namespace Orvella
