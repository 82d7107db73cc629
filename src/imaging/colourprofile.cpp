#include "imaging/colourprofile.h"

#include "imaging/picture.h"

#include <QMutex>

#include <lcms2.h>

#include <array>
#include <list>
#include <memory>

namespace Orvella {

namespace {

struct TransformDeleter
{
    void operator()(void *transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::shared_ptr<void>;

struct ProfileDeleter
{
    void operator()(void *profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileDeleter>;

// Whether the transform leaves every colour of a grid over the cube (every
// 15th level, the ends included) as it is.
bool isIdentity(cmsHTRANSFORM transform)
{
    constexpr int Steps = 18;
    std::array<uchar, Steps * Steps * Steps * 4> in {};
    std::size_t i = 0;
    for (int r = 0; r < Steps; ++r)
        for (int g = 0; g < Steps; ++g)
            for (int b = 0; b < Steps; ++b, i += 4) {
                in[i] = uchar(r * 15);
                in[i + 1] = uchar(g * 15);
                in[i + 2] = uchar(b * 15);
                in[i + 3] = 255;
            }
    std::array<uchar, in.size()> out {};
    cmsDoTransform(transform, in.data(), out.data(), Steps * Steps * Steps);
    for (i = 0; i < in.size(); i += 4)
        if (in[i] != out[i] || in[i + 1] != out[i + 1] || in[i + 2] != out[i + 2])
            return false;
    return true;
}

// What the pixels handed to a conversion hold: RGBA, or four inks.
enum class Input : cmsUInt32Number {
    Rgba = TYPE_RGBA_8,
    Cmyk = TYPE_CMYK_8,
    // Ink stored inverted (255 is no ink), as Adobe software writes CMYK JPEGs.
    InvertedCmyk = TYPE_CMYK_8_REV,
};

// The conversion of a profile's colours to sRGB; null when the profile is
// unreadable, not for the input's colour space, or (RGB) changes nothing.
Transform makeTransform(const QByteArray &iccProfile, Input input)
{
    if (iccProfile.isEmpty())
        return {};
    const Profile source(
        cmsOpenProfileFromMem(iccProfile.constData(), cmsUInt32Number(iccProfile.size())));
    const cmsColorSpaceSignature space = input == Input::Rgba ? cmsSigRgbData : cmsSigCmykData;
    if (!source || cmsGetColorSpace(source.get()) != space)
        return {};
    const Profile srgb(cmsCreate_sRGBProfile());
    cmsUInt32Number intent = INTENT_PERCEPTUAL;
    if (!cmsIsIntentSupported(source.get(), intent, LCMS_USED_AS_INPUT))
        intent = INTENT_RELATIVE_COLORIMETRIC;
    // No cache: the transform is then safe to share between threads.
    cmsHTRANSFORM made = cmsCreateTransform(source.get(), cmsUInt32Number(input), srgb.get(),
        TYPE_RGBA_8, intent, cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION);
    // A profile Little CMS can open but not use (a curve or table cut short)
    // gives no transform: the photo is then used as it is. The deleter must
    // never see null, which Little CMS does not accept.
    if (!made)
        return {};
    Transform transform(made, TransformDeleter());
    if (input == Input::Rgba && isIdentity(transform.get()))
        return {};
    return transform;
}

// The transforms of the last few profiles, most recent first.
class TransformCache
{
public:
    Transform transformFor(const QByteArray &iccProfile, Input input)
    {
        {
            const QMutexLocker lock(&m_mutex);
            for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
                if (entry->input == input && entry->profile == iccProfile) {
                    m_entries.splice(m_entries.begin(), m_entries, entry);
                    return entry->transform;
                }
            }
        }
        Transform made = makeTransform(iccProfile, input);
        const QMutexLocker lock(&m_mutex);
        m_entries.push_front({ iccProfile, input, made });
        if (m_entries.size() > Kept)
            m_entries.pop_back();
        return made;
    }

private:
    struct Entry
    {
        QByteArray profile;
        Input input;
        Transform transform;
    };
    static constexpr std::size_t Kept = 8;
    QMutex m_mutex;
    std::list<Entry> m_entries;
};

TransformCache &transforms()
{
    static TransformCache cache;
    return cache;
}

cmsToneCurve *toneCurveOf(ToneCurve curve)
{
    switch (curve) {
    case ToneCurve::Srgb: {
        const cmsFloat64Number parameters[] = { 2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045 };
        return cmsBuildParametricToneCurve(nullptr, 4, parameters);
    }
    case ToneCurve::Bt709: {
        const cmsFloat64Number parameters[]
            = { 1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081 };
        return cmsBuildParametricToneCurve(nullptr, 4, parameters);
    }
    case ToneCurve::Gamma22:
        return cmsBuildGamma(nullptr, 2.2);
    case ToneCurve::Gamma28:
        return cmsBuildGamma(nullptr, 2.8);
    case ToneCurve::Linear:
        break;
    }
    return cmsBuildGamma(nullptr, 1.0);
}

} // namespace

QByteArray iccProfileOf(const ColourPrimaries &p, ToneCurve curve)
{
    const cmsCIExyY white { p.whiteX, p.whiteY, 1.0 };
    const cmsCIExyYTRIPLE primaries { { p.redX, p.redY, 1.0 }, { p.greenX, p.greenY, 1.0 },
        { p.blueX, p.blueY, 1.0 } };
    cmsToneCurve *tone = toneCurveOf(curve);
    cmsToneCurve *curves[3] = { tone, tone, tone };
    const Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(tone);
    cmsUInt32Number size = 0;
    if (!profile || !cmsSaveProfileToMem(profile.get(), nullptr, &size))
        return {};
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size))
        return {};
    return bytes;
}

bool changesColours(const QByteArray &iccProfile)
{
    return !iccProfile.isEmpty() && transforms().transformFor(iccProfile, Input::Rgba) != nullptr;
}

void convertToSrgb(QImage &image, const QByteArray &iccProfile)
{
    if (iccProfile.isEmpty() || image.isNull())
        return;
    const Transform transform = transforms().transformFor(iccProfile, Input::Rgba);
    if (!transform)
        return;
    if (image.format() != PixelFormat)
        image = image.convertToFormat(PixelFormat);
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        cmsDoTransform(transform.get(), row, row, cmsUInt32Number(image.width()));
    }
}

bool isCmykProfile(const QByteArray &iccProfile)
{
    // The colour space signature of the profile's header.
    return iccProfile.size() >= 128 && iccProfile.mid(16, 4) == "CMYK";
}

QImage cmykToSrgb(const QImage &cmyk, const QByteArray &iccProfile, bool inverted)
{
    if (cmyk.isNull() || cmyk.depth() != 32 || !isCmykProfile(iccProfile))
        return {};
    const Transform transform
        = transforms().transformFor(iccProfile, inverted ? Input::InvertedCmyk : Input::Cmyk);
    if (!transform)
        return {};
    QImage rgb(cmyk.size(), PixelFormat);
    if (rgb.isNull())
        return {};
    // Little CMS leaves the fourth byte of each output pixel alone: opaque.
    rgb.fill(Qt::white);
    for (int y = 0; y < cmyk.height(); ++y)
        cmsDoTransform(
            transform.get(), cmyk.constScanLine(y), rgb.scanLine(y), cmsUInt32Number(cmyk.width()));
    return rgb;
}

} // namespace Orvella
