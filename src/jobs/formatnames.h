#pragma once

#include <QString>

// The image formats as the user reads them, worded from the format table
// (imaging/imageformats.h), so a format added there is named everywhere.
namespace Orvella {

// The formats read only with the more-formats switch, as a sentence lists
// them: "PNG, TIFF, WebP, HEIC and AVIF"; as a choice, "... HEIC or AVIF".
QString formatsReadOnRequest();
QString formatsReadOnRequestAsChoice();

// The switch as the window and the help name it: "Also read PNG, TIFF,
// WebP, HEIC and AVIF photos".
QString allFormatsSwitchText();

// The other names the switch takes for formats always read: "JPEGs named
// .jpeg, .jpe, .jfif".
QString otherNamesReadOnRequest();

} // namespace Orvella
