#pragma once

#include <QString>

// The program's home page is a setting the user makes. Orvella.ini keeps a
// fixed layout that older versions read, so the address lives in a file of
// its own in the program folder: Orvella-web.txt, the address on its first
// line that is not empty.
namespace Orvella {

QString homePageFilePath(const QString &programFolder);

// The address as written (trimmed); empty when the file is missing, cannot be
// read, is no regular file of at most 64 KiB, or holds no address.
QString homePageAddress(const QString &programFolder);

} // namespace Orvella
