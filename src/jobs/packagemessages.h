#pragma once

#include "frames/packageinstaller.h"
#include "frames/packagereader.h"

#include <QString>

// The words the user reads for what happened to frame packages.
namespace Orvella {

// What the installer window's status and progress lines say while it
// reads a package's index, unpacks `content` of the package `source` and
// has read the package.
QString readingIndexStatus();
QString extractingLine(const QString &content, const QString &source);
QString packageReadStatus();

// The sentence that opens the installer window for `count` packages.
QString packageIntroduction(int count);

// What is wrong with a damaged package, as one sentence.
QString packageDamageMessage(const PackageDamage &damage);

// The one message for a package with trouble: lines end in "\r", paragraphs
// are parted by an empty line, and a list names ten paths and counts the
// rest.
QString packageProblemMessage(const PackageProblem &problem);

} // namespace Orvella
