#pragma once

#include <QByteArray>
#include <QImage>

namespace Orvella {

// Colours as the photographer saw them: pixels described by an embedded ICC
// profile are converted to sRGB, the colour space every later step (effects,
// frames, the saved JPEG, the album page) takes them to be in. Little CMS
// does the conversion, with the perceptual intent (the relative colorimetric
// one for profiles that have no other) and black-point compensation.

// The primaries (CIE xy of red, green, blue and white) and the tone curve of
// a colour space given by numbers instead of a profile (a HEIF file's nclx).
struct ColourPrimaries
{
    double redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
};
enum class ToneCurve { Srgb, Bt709, Gamma22, Gamma28, Linear };

// An ICC profile for such a colour space, for convertToSrgb.
QByteArray iccProfileOf(const ColourPrimaries &primaries, ToneCurve curve);

// Whether convertToSrgb would change any pixel: false for no profile, an
// unreadable one, one that is not for RGB data, and sRGB itself (however it
// is written: the test is what the conversion does to a grid of colours).
bool changesColours(const QByteArray &iccProfile);

// Converts the pixels of an image in PixelFormat (RGBX8888) from the
// profile's colours to sRGB, in place. Leaves the image untouched whenever
// changesColours is false. Safe to call from several threads at once: the
// conversions of the last few profiles seen are kept and shared, since a
// camera's photos all carry the same profile and setting one up costs more
// than converting a thumbnail.
void convertToSrgb(QImage &image, const QByteArray &iccProfile);

// Whether the profile describes CMYK data (a print profile a CMYK JPEG or
// TIFF carries).
bool isCmykProfile(const QByteArray &iccProfile);

// The sRGB pixels (PixelFormat) of an image of four bytes a pixel holding
// C, M, Y and K (each byte inverted, 255 for no ink, when `inverted`),
// through the CMYK profile. A null image when the profile cannot be used,
// so the caller can fall back to a plain conversion. Thread-safe.
QImage cmykToSrgb(const QImage &cmyk, const QByteArray &iccProfile, bool inverted);

} // namespace Orvella
