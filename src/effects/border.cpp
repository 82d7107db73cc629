/*
 * Holds the border settings to their ranges, and frames a picture by enlarging it, redrawing the
 * photograph inset and laying one-pixel rectangles around it.
 */
#include "effects/border.h"

#include "common/settingsranges.h"

#include <algorithm>

namespace Orvella {

RgbColor borderColour(const Settings &settings)
{
    const SettingRange channel = SettingRanges::BorderChannel;
    return rgb(channel.held(settings.BorderRed), channel.held(settings.BorderGreen),
        channel.held(settings.BorderBlue));
}

int borderWidth(const Settings &settings)
{
    return SettingRanges::BorderWidth.held(settings.BorderWidth);
}

void ApplyBorder(PictureBuffer &Picture1, int width, RgbColor colour)
{
    // A negative width counts as 0, so no lines are drawn.
    const int b = std::max(0, width);
    PictureBuffer &picture = Picture1;
    const int w2 = picture.width() + 2 * b;
    const int h2 = picture.height() + 2 * b;

    if (!ResizeBuffer(picture, w2, h2))
        return;
    SetPicture(picture, TakeImage(picture));
    DrawPicture(picture, picture.background(), b, b);
    // Ring i lies i pixels inside the edge: 100 by 80 with b = 3 becomes 106 by 86, and i = 2
    // draws rows 2 and 83.
    for (int i = 0; i < b; ++i) {
        DrawLine(picture, 0, i, w2, i, colour);
        DrawLine(picture, 0, h2 - i - 1, w2, h2 - i - 1, colour);
        DrawLine(picture, i, 0, i, h2, colour);
        DrawLine(picture, w2 - i - 1, 0, w2 - i - 1, h2, colour);
    }
}

} // namespace Orvella
