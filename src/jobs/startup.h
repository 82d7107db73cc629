#pragma once

#include "common/jobhost.h"
#include "common/settings.h"
#include "frames/framelibrary.h"

#include <QString>

namespace Orvella {

// The settings as start-up makes them, for the window and the command-line
// run alike: a default Orvella.ini is written when there is none, the frame
// library is scanned, the file is read and the saved frame restored. Every
// field the file does not supply (no file could be written or read, a short
// file, a line that does not convert) keeps its default, so the program never
// runs on empty settings. A settings file that is there but cannot be read
// (not a regular file, too large, not readable) is said through the host.
Settings loadStartupSettings(const QString &programFolder, const QString &picturesFolder,
    FrameLibrary &library, JobHost &host);

// The user's pictures folder, where a new settings file points the browser.
QString userPicturesFolder();

} // namespace Orvella
