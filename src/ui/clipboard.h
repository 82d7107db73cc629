#pragma once

#include <QImage>

#include <optional>

// The Copy and Paste commands' use of the system clipboard. On the
// user-interface thread only.
namespace Orvella {

// Replaces what the clipboard holds with the picture, as drawn.
void copyPicture(const QImage &picture);

// The clipboard's image at its own size, opaque (transparent parts on white,
// as loaded images have them); nothing when the clipboard holds no image.
std::optional<QImage> pastedPicture();

} // namespace Orvella
