#include "imaging/workingpictures.h"

namespace Orvella {

WorkingPictures::WorkingPictures()
{
    QImage blank(1, 1, PixelFormat);
    blank.fill(QColor(43, 40, 30));
    PicBlank = Picture(blank);
}

} // namespace Orvella
