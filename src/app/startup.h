#pragma once

#include "app/settings.h"
#include "frames/framelibrary.h"
#include "jobs/jobhost.h"

#include <QString>

namespace Orvella {

// The settings as start-up makes them, for the window and the command-line
// run alike: a default Orvella.ini is written when there is none, the frame
// library is scanned, the file is read and the saved frame restored. When the
// file can neither be written nor read (a program folder the user may not
// write to), the defaults are used, so the program never runs on empty
// settings.
Settings LoadStartupSettings(const QString &programFolder, const QString &picturesFolder,
                             FrameLibrary &library, JobHost &host);

// The user's pictures folder, where a new settings file points the browser.
QString userPicturesFolder();

} // namespace Orvella
