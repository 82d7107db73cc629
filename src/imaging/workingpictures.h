#pragma once

#include "imaging/picture.h"
#include "imaging/picturebuffer.h"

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

    // The working picture: the thumbnail being made, and what is saved.
    // Auto-size is on until the first thumbnail is made.
    PictureBuffer Picture1{WorkspaceColour, true};

    // Scratch for loading pattern, frame pieces and other pictures; its size
    // is always that of the picture last given to it.
    PictureBuffer Picture2{rgb(0, 0, 0), true};

    // One pixel of a dark neutral, given to buffers to reset them.
    Picture PicBlank;

    // The image the last thumbnail was made from, at the file's full size
    // (possibly stored reduced). Effects that depend on the source's size
    // read it here.
    Picture source;
};

} // namespace Orvella
