#pragma once

#include "frames/packageinstaller.h"
#include "frames/packagereader.h"

#include <QString>

// The words the user reads for what happened to frame packages.
namespace Orvella {

// The sentence that opens the installer window for `count` packages.
QString packageIntroduction(int count);

// What is wrong with a damaged package, as one sentence.
QString packageDamageMessage(const PackageDamage &damage);

// The one message for a package with trouble: lines end in "\r", paragraphs
// are parted by an empty line, and a list names ten paths and counts the
// rest.
QString packageProblemMessage(const PackageProblem &problem);

} // namespace Orvella
