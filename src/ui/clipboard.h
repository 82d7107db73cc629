#pragma once

#include "common/result.h"

#include <QImage>

// The Copy and Paste commands' use of the system clipboard. On the
// user-interface thread only.
namespace Orvella {

// Replaces what the clipboard holds with the picture, as drawn.
void copyPicture(const QImage &picture);

enum class PasteProblem {
    NoImage, // the clipboard holds no picture
    TooLarge, // it holds one too large for a working picture (or to be read)
};

// The clipboard's image at its own size, opaque (transparent parts on white,
// as loaded images have them).
Result<QImage, PasteProblem> pastedPicture();

} // namespace Orvella
