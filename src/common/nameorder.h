#pragma once

#include <QString>
#include <QStringList>

namespace Orvella {

// The order of names in every list the program shows or walks (images,
// folders, frames, patterns): without regard to letter case, as the desktop
// sorts; names that differ only in case keep a fixed order among themselves.
bool nameBefore(const QString &a, const QString &b);

void sortNamesIgnoringCase(QStringList &names);

} // namespace Orvella
