#pragma once

#include <QString>

// The program's home page is a setting the user makes: the HomePage line of
// the extra-settings file (extrasettings.h). The address may also stand on
// the first line of Orvella-web.txt in the program folder, a file of its
// own; it is taken over while the extra-settings file has no HomePage line.
namespace Orvella {

// The address "Orvella on the Web" opens, read afresh from the files, so an
// address written while the window is open counts at once. Empty when none
// is set.
QString homePageAddress(const QString &programFolder);

QString homePageTextFilePath(const QString &programFolder);

// The first line of the home-page text file that is not empty, trimmed;
// empty when the file is missing, cannot be read, is no regular file of at
// most 64 KiB, or holds no address.
QString homePageInTextFile(const QString &programFolder);

} // namespace Orvella
