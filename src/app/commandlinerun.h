#pragma once

#include "common/jobhost.h"
#include "common/settings.h"

#include <QString>

#include <cstdio>

namespace Orvella {

// The command-line run: the argument (quotes and all, as given) names an image, whose thumbnail is
// made and saved, or a folder, all of whose images are. Uses the given settings, which it never
// saves. Messages and progress go to the host; the path of what was written goes to `out`. Returns
// the exit status: 0 only when every image was saved.
int runCommandLine(const QString &argument, Settings settings, const QString &programFolder,
    JobHost &host, std::FILE *out = stdout);

// The album run: makes the HTML album of the folder with the given settings
// (with `recursive`, of the folder and every folder below it), asking nothing
// (title mode 2 takes HtmlTitle), prints the page's path, and returns 0 only
// when the page was written and every picture it made saved.
int runAlbum(const QString &argument, Settings settings, const QString &programFolder,
    JobHost &host, bool recursive = false, std::FILE *out = stdout);

} // namespace Orvella
