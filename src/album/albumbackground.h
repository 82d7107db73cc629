#pragma once

#include "common/jobhost.h"
#include "common/settings.h"

#include <QString>

namespace Orvella {

// Places the album background (HtmlBackImage, a file of the program's
// Backgrounds folder) into the album folder's index/ under the name the page
// gives it, whatever its format. Empty when there is none or it cannot be
// had (told to the host: the album is made without it).
QString placeBackground(const Settings &settings, const QString &programFolder,
    const QString &albumFolder, JobHost &host);

} // namespace Orvella
