#pragma once

#include "common/result.h"

#include <QString>

class QMimeData;

// What the window does with things dropped on it: the first item dropped
// counts; a frame package is copied into the program folder, where the
// installer finds it.
namespace Orvella {

// The path of the first item dropped when it is a file or folder on this
// computer; empty when the drop carries none (an address on the web, text).
QString firstDroppedPath(const QMimeData &data);

// Puts a dropped frame package among the packages waiting in the program
// folder: copied under its own name, or as "name (2).cfp" and so on when a
// file of that name is there already; a package that is there already stays
// as it is. The copy appears complete or not at all. Returns its path.
Result<QString> placePackage(const QString &package, const QString &programFolder);

} // namespace Orvella
