#pragma once

#include "common/result.h"
#include "common/settings.h"

#include <QByteArray>
#include <QString>

// The settings Orvella.ini has no line for (its 74 lines keep a fixed layout
// that older versions read): Orvella-extra.ini beside it in the program
// folder, UTF-8 text with one "Key=value" line per setting: MaxMegapixels,
// AllFormats, AlbumStyle, HomePage, RecentFolder1 to RecentFolder8 and the
// switches of the effects Orvella.ini has no line for (UseGreyscale, ...,
// a line each once switched; Settings::effectSwitchesByKey). A missing file, a
// missing or unknown key and a value that does not convert all leave the
// field as it was, so a damaged file never changes more than the line that is
// damaged. Only these routines touch the file; they show nothing. Called on
// the user-interface thread (or at the start of a command-line run).
namespace Orvella {

QString extraSettingsFilePath(const QString &programFolder);

// The file's text for the record: every key, in a fixed order, LF line ends.
QByteArray extraSettingsText(const Settings &settings);

// Reads the keys it knows into the record; everything else is ignored.
void parseExtraSettingsText(const QByteArray &text, Settings &settings);

// Reads the file into the record (only a regular file of at most 64 KiB).
// A missing file is no error: the record keeps its values. While the file
// has no HomePage line, the address comes from the home-page text file
// (homepage.h), so the next save carries it over.
Result<void> loadExtraSettings(Settings &settings, const QString &programFolder);

// Rewrites the file from the record in one step; a failed save leaves the
// previous file in place.
Result<void> saveExtraSettings(const Settings &settings, const QString &programFolder);

// As above, but only the settings this session changed (those that differ
// between `asLoaded` and `settings`) are written from the record; every other
// line is kept as the file holds it now, so what the user edited by hand
// while the program ran stays, comments and keys of other versions among
// them, each where it was (a setting the file has no line for goes last). A setting changed both
// ways takes the session's value. A file that is gone is written from the record; one that is there
// but cannot be read now (larger than 64 KiB, not a regular file) is left as it is, and the error
// says so: none of its lines is lost.
Result<void> saveExtraSettings(
    const Settings &settings, const QString &programFolder, const Settings &asLoaded);

} // namespace Orvella
