#pragma once

#include "album/albumpage.h"

#include <QString>

namespace Orvella {

// The folder beside index/ that holds the thumbnails at twice the size, for
// screens with more than one pixel to the point.
inline const QString LargeThumbnailFolder = QStringLiteral("index@2x");

// The page for phones and tablets: one self-contained HTML5 page (UTF-8, its
// style and script inline, nothing fetched from anywhere but the album
// folder and the albums around it) with a grid that fits any screen width
// and a viewer that shows one photo at a time. Each thumbnail offers the
// browser its index/ file and every larger version, and its size goes into
// the page so nothing moves while it loads; the squares grow until the grid
// fills a desktop screen, but no larger than every image stays sharp at
// three pixels to the point. The viewer shows the browser-ready photo
// (input.images[i].webImage), else the file itself where browsers show its
// format, else the largest thumbnail; the file itself is offered for
// download. Photos are dated by when they were taken, else by their file's
// date, written ISO 8601 and shown in the reader's own form by the page's
// script. In a published tree the trail leads up and cards lead to the
// albums below (their addresses are relative paths, percent-encoded here).
// Title, header, footer, captions, colours, background image and the number
// per row (the columns of the widest layout) are the album's settings. Names
// are escaped and their addresses percent-encoded as on the classic page;
// the user's own header, footer and typed title stand verbatim. LF line
// breaks.
QString buildModernAlbumPage(const AlbumPageInput &input);

} // namespace Orvella
