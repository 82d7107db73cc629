#pragma once

#include "album/albumpage.h"

#include <QString>

namespace Orvella {

// The folder beside index/ that holds the thumbnails at twice the size, for
// screens with more than one pixel to the point.
inline const QString LargeThumbnailFolder = QStringLiteral("index@2x");

// The page for phones and tablets: one self-contained HTML5 page (UTF-8, its
// style and script inline, nothing fetched from anywhere but the album
// folder) with a grid that fits any screen width and a viewer that shows one
// photo at a time. Thumbnails come from index/, and from LargeThumbnailFolder
// where the image has one there (input.images[i].largeThumbnail); their
// sizes go into the page so nothing moves while they load. Title, header,
// footer, captions, colours, background image and the number per row (the
// columns of the widest layout) are the album's settings. Names are escaped
// and their addresses percent-encoded as on the classic page; the user's own
// header, footer and typed title stand verbatim. LF line breaks.
QString buildModernAlbumPage(const AlbumPageInput &input);

} // namespace Orvella
