#pragma once

#include "common/runmemory.h"
#include "frames/framedrawing.h"
#include "imaging/picture.h"

#include <QString>

namespace Orvella {

// "preview.bmp": the file a frame's preview is kept in, beside its pieces.
QString framePreviewName();

// The built-in 128 × 128 picture every frame preview frames: a tree under a
// sun, painted on canvas.
Picture framePreviewSample();

// Draws the frame of `folder` around the sample picture and saves it as
// "preview.bmp" in that folder (over a preview file of that name in any
// letter case). Fails when the frame is incomplete or unreadable, or the file
// cannot be written.
Result<void, FrameError> MakeFramePreview(const QString &folder, RunMemory &run);

// The preview file of a frame folder, found in any letter case, and made
// first when there is none.
Result<QString, FrameError> framePreviewFile(const QString &folder, RunMemory &run);

} // namespace Orvella
