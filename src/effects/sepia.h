#pragma once

#include "common/jobhost.h"
#include "common/settings.h"
#include "effects/effectrules.h"
#include "effects/randomunit.h"
#include "imaging/rgbcolor.h"
#include "imaging/workingpictures.h"

#include <QDate>
#include <QFont>
#include <QString>

#include <array>

namespace Orvella {

// The sepia tone: turns the working picture into an old photographic print in
// up to four stages, always in this order, each switched by its setting:
//   1. negative (SepNegative 1): the top-left rectangle of the source's full
//      size is inverted;
//   2. tone (SepColorFade or SepCenterFade above 0): each pixel is pulled
//      towards sepia by its brightness, optionally weighted to the centre;
//   3. developer's edge (SepDevEdge not 0): a 9-pixel band along the border
//      fades to black, shaped by DevelopersEdgeMask;
//   4. caption (SepAddName or SepAddDate 1): file name and/or date in a noisy
//      sepia ink near the bottom right corner.
// Stop is looked at after each block of columns of stage 2 and after each
// mask line of stage 3; a stopped run returns at once and skips the later
// stages, so the picture may be left part-toned. Works on pictures.Picture1,
// reads pictures.source (the negative's size) and draws the caption through
// pictures.Picture9; the caption ink's noise comes from `random`.
struct SepiaParameters
{
    bool negative = false;
    float colourFade = 0; // c, 0..1
    double centreFade = 0; // f, 0..1
    bool developersEdge = false;
    QString caption; // empty: none
};

// The parameters of the settings, held to their ranges, with the caption of
// the image curFile in settings.CurDir.
SepiaParameters sepiaParameters(const Settings &settings, const QString &curFile);

void ApplySepia(WorkingPictures &pictures, const SepiaParameters &p, const StopCheck &stopRequested,
    RandomUnit &random);

// The grey levels of the developer's-edge mask, [row y][column x]: a pixel is
// multiplied by g / 230, so 230 keeps it, 0 blackens it. Corners use the whole
// table, the top and bottom edges column 8, the left and right edges row 8.
inline constexpr std::array<std::array<int, 9>, 9> DevelopersEdgeMask { {
    { 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 5, 19, 29, 34, 36 },
    { 0, 0, 0, 13, 31, 49, 59, 67, 67 },
    { 0, 0, 13, 38, 61, 80, 93, 101, 101 },
    { 0, 5, 35, 61, 87, 108, 127, 134, 134 },
    { 0, 19, 49, 78, 108, 133, 152, 165, 168 },
    { 0, 29, 59, 93, 123, 151, 178, 198, 198 },
    { 0, 33, 67, 101, 135, 168, 203, 237, 240 },
    { 0, 33, 67, 101, 134, 168, 202, 236, 239 },
} };
constexpr int DevelopersEdgeBand = 9;

// The caption's place: its last column is 10 pixels in from the right edge,
// its top row 22 pixels up from the bottom edge, and it is 14 rows high.
constexpr int CaptionRightMargin = 10;
constexpr int CaptionBottomOffset = 22;
constexpr int CaptionRows = 14;

// A drawn-text pixel below this value is ink.
constexpr RgbColor CaptionInkThreshold = 1000;

// The centre weight of the tone: 0 along the first column and row, 1 at the
// centre. A position past the middle (real division) counts from the far
// edge. The ratio is taken in double and kept in single precision.
inline float centreWeight(int x, int y, int width, int height)
{
    const int dx = x <= width / 2.0 ? x : width - x;
    const int dy = y <= height / 2.0 ? y : height - y;
    return float(4.0 * dx * dy / (double(width) * double(height)));
}

// One pixel of the tone. colourFade is c (0..1, single), centreFade f (0..1),
// weight the pixel's centreWeight. Red and green are summed in double, blue in
// single precision, as the program always has.
inline RgbColor sepiaTone(RgbColor pixel, float colourFade, double centreFade, float weight)
{
    const int r = redOf(pixel);
    const int g = greenOf(pixel);
    const int b = blueOf(pixel);
    const float keep = 1.0f - colourFade;
    const double brightness = double(r + g + b) * (1.0 / 690.0) * double(colourFade);
    const double mixed = brightness * (1.0 - centreFade) + double(weight) * centreFade;
    const double red = double(r) * double(keep) + mixed * 306.0;
    const double green = double(g) * double(keep) + mixed * 192.0;
    const float blue = float(b) * keep + float(mixed) * 9.6f;
    return EffectMath::cappedColor(EffectMath::roundChannel(red), EffectMath::roundChannel(green),
        EffectMath::roundChannel(blue));
}

// A pixel times a mask grey's multiplier (g + g + g) / 690; blue in single precision.
inline RgbColor maskMultiply(RgbColor pixel, int grey)
{
    const double m = double(grey + grey + grey) * (1.0 / 690.0);
    return EffectMath::cappedColor(EffectMath::roundChannel(redOf(pixel) * m),
        EffectMath::roundChannel(greenOf(pixel) * m),
        EffectMath::roundChannel(float(blueOf(pixel)) * float(m)));
}

// The caption ink over a pixel: a third of the pixel shows through a sepia
// brown, brightened by the noise r in [0, 1); blue in single precision.
inline RgbColor captionInk(RgbColor under, double r)
{
    const double red = redOf(under) * 0.33 + 127.5 + r * 45.9;
    const double green = greenOf(under) * 0.33 + 107.5 + r * 38.699999999999996;
    const float blue = float(blueOf(under)) * 0.33f + 50.0f + float(r) * 18.0f;
    return EffectMath::cappedColor(EffectMath::roundChannel(red), EffectMath::roundChannel(green),
        EffectMath::roundChannel(blue));
}

// The last-modified date of the file in folder, or an invalid date when there
// is no such file (an empty name included) or its date cannot be read.
QDate captionFileDate(const QString &folder, const QString &fileName);

// The caption text: the file name without its extension (everything before
// the last dot; a name without a dot whole) when addName, the file date in the
// locale's short format when addDate and the date is valid, with ", " only
// between two non-empty parts.
QString sepiaCaption(const QString &curFile, const QDate &fileDate, bool addName, bool addDate);

// The caption font: the interface font's family at the largest pixel size
// whose line height fits the caption rows.
QFont captionFont();

} // namespace Orvella
