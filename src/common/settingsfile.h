#pragma once

#include "common/result.h"
#include "common/settings.h"

#include <QByteArray>
#include <QString>

// The settings file Orvella.ini in the program folder: one value per line, in
// the order of the fields of Settings, lines 1 to 74, Windows-1252 text (see
// settingstext.h for the few lines that need UTF-8) with CR LF line ends.
// Only these routines touch the file. They show nothing; the caller decides
// what a failure means. Called on the user-interface thread.
namespace Orvella {

QString settingsFilePath(const QString &programFolder);

// Lines 1 to 74, each ending with CR LF, and nothing after them.
QByteArray settingsFileText(const Settings &settings);

// Reads lines 1 to 74 into the record; everything after line 74 is ignored.
// Lines may end with CR LF, CR or LF, and the last one may have no line end.
// A line that does not convert to its field's type leaves the field as it
// was, and so does a line missing from a short file. ShowImageBrowser and
// ShowFrameBrowser receive 1 minus the value read (see toggledPaneFlag()).
void parseSettingsFileText(const QByteArray &text, Settings &settings);

// Writes a new settings file with the defaults, replacing any file of that
// name: lines 1 to 74 and then two empty lines. False when it could not be
// written; an existing file is then left as it was.
bool WriteDefaultSettings(const QString &programFolder, const QString &picturesFolder);

// Reads the settings file into the record. Only a regular file of at most
// 1 MiB is read (a link to a device or a named pipe in its place would
// otherwise be read without end or wait for ever). When the file cannot be
// read the record is left as it was and the error names the file and says
// why.
Result<void> INILoad(Settings &settings, const QString &programFolder);

// Rewrites the settings file from the record: lines 1 to 74 and then one
// empty line. The file is replaced in one step, so a failed save leaves the
// previous file (or none) in place, never a partial one. A settings file
// that is no regular file (a link to a device, a pipe) is not written, nor
// one that cannot be read (no permission, too large): it is the user's, and
// the error says it was kept as it was.
Result<void> INISave(const Settings &settings, const QString &programFolder);

} // namespace Orvella
