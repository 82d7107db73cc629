/*
 * Prepares a job's set of pictures: three buffers share one pixel pool, and the caption strip is
 * sized and cleared in advance.
 */
#include "imaging/workingpictures.h"

namespace Orvella {

WorkingPictures::WorkingPictures()
{
    QImage blank(1, 1, PixelFormat);
    blank.fill(QColor(43, 40, 30));
    PicBlank = Picture(blank);

    Picture1.setPixelPool(pool);
    Picture2.setPixelPool(pool);
    picPattern.setPixelPool(pool);

    Picture9.setForeColor(rgb(0, 0, 0));
    ResizeBuffer(Picture9, CaptionStripWidth, CaptionStripHeight);
    ClearBuffer(Picture9);
}

} // namespace Orvella
