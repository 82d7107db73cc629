#pragma once

#include "common/memorybudget.h"
#include "imaging/imagelimits.h"
#include "imaging/picture.h"
#include "imaging/picturebuffer.h"
#include "imaging/pixelpool.h"

#include <memory>

namespace Orvella {

// The grey of an empty work area; new margins of the working picture take it
// until something is drawn there.
constexpr RgbColor WorkspaceColour = rgb(171, 171, 171);

// The pictures one job works with. Each job (and each worker of a folder run)
// has its own set, so jobs never share pixels. Created and used by one thread
// at a time.
struct WorkingPictures
{
    WorkingPictures();

    // Memory for this set's large pictures, reused from image to image.
    std::shared_ptr<PixelPool> pool = std::make_shared<PixelPool>();

    // What decoding may hold at once: this job's own, or its run's when the
    // run has several workers (it gives each set the same budget).
    std::shared_ptr<MemoryBudget> memory = std::make_shared<MemoryBudget>(DecoderMemoryLimit);

    // The working picture: the thumbnail being made, and what is saved.
    // Auto-size is on until the first thumbnail is made.
    PictureBuffer Picture1 { WorkspaceColour, true };

    // Scratch for loading pattern, frame pieces and other pictures; its size
    // is always that of the picture last given to it.
    PictureBuffer Picture2 { rgb(0, 0, 0), true };

    // The tiled pattern of the patterned border, the working picture's size.
    PictureBuffer picPattern { rgb(0, 0, 0), false };

    // The strip captions are drawn on before they are stamped onto a
    // picture: white, black ink, the interface font, 14 pixels high and wider
    // than any caption.
    PictureBuffer Picture9 { rgb(255, 255, 255), false };
    static constexpr int CaptionStripWidth = 4096;
    static constexpr int CaptionStripHeight = 14;

    // One pixel of a dark neutral, given to buffers to reset them.
    Picture PicBlank;

    // The image the last thumbnail was made from, at the file's full size
    // (possibly stored reduced). Effects that depend on the source's size
    // read it here.
    Picture source;
};

} // namespace Orvella
