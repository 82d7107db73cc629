#include "effects/border.h"

#include "effects/effectrules.h"
#include "imaging/picturebuffer.h"

#include <algorithm>

namespace Orvella {

RgbColor borderColour(const Settings &settings)
{
    return EffectMath::clampedColor(settings.BorderRed, settings.BorderGreen,
                                    settings.BorderBlue);
}

void ApplyBorder(JobContext &job)
{
    const int b = std::max(0, int(job.settings.BorderWidth));
    const RgbColor colour = borderColour(job.settings);
    PictureBuffer &picture = job.pictures.Picture1;
    const int w2 = picture.width() + 2 * b;
    const int h2 = picture.height() + 2 * b;

    if (!ResizeBuffer(picture, w2, h2))
        return;
    SetPicture(picture, TakeImage(picture));
    DrawPicture(picture, picture.background(), b, b);
    for (int i = 0; i < b; ++i) {
        DrawLine(picture, 0, i, w2, i, colour);
        DrawLine(picture, 0, h2 - i - 1, w2, h2 - i - 1, colour);
        DrawLine(picture, i, 0, i, h2, colour);
        DrawLine(picture, w2 - i - 1, 0, w2 - i - 1, h2, colour);
    }
}

} // namespace Orvella
