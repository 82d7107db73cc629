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

// The conversion of an RGB profile's colours to sRGB; null when the profile
// is unreadable, not for RGB, or changes nothing.
Transform makeTransform(const QByteArray &iccProfile)
{
    if (iccProfile.isEmpty())
        return {};
    const Profile source(
        cmsOpenProfileFromMem(iccProfile.constData(), cmsUInt32Number(iccProfile.size())));
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData)
        return {};
    const Profile srgb(cmsCreate_sRGBProfile());
    cmsUInt32Number intent = INTENT_PERCEPTUAL;
    if (!cmsIsIntentSupported(source.get(), intent, LCMS_USED_AS_INPUT))
        intent = INTENT_RELATIVE_COLORIMETRIC;
    // No cache: the transform is then safe to share between threads.
    Transform transform(cmsCreateTransform(source.get(), TYPE_RGBA_8, srgb.get(), TYPE_RGBA_8,
                            intent, cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION),
        TransformDeleter());
    if (!transform.get() || isIdentity(transform.get()))
        return {};
    return transform;
}

// The transforms of the last few profiles, most recent first.
class TransformCache
{
public:
    Transform transformFor(const QByteArray &iccProfile)
    {
        {
            const QMutexLocker lock(&m_mutex);
            for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
                if (entry->first == iccProfile) {
                    m_entries.splice(m_entries.begin(), m_entries, entry);
                    return entry->second;
                }
            }
        }
        Transform made = makeTransform(iccProfile);
        const QMutexLocker lock(&m_mutex);
        m_entries.emplace_front(iccProfile, made);
        if (m_entries.size() > Kept)
            m_entries.pop_back();
        return made;
    }

private:
    static constexpr std::size_t Kept = 8;
    QMutex m_mutex;
    std::list<std::pair<QByteArray, Transform>> m_entries;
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
    return !iccProfile.isEmpty() && transforms().transformFor(iccProfile) != nullptr;
}

void convertToSrgb(QImage &image, const QByteArray &iccProfile)
{
    if (iccProfile.isEmpty() || image.isNull())
        return;
    const Transform transform = transforms().transformFor(iccProfile);
    if (!transform)
        return;
    if (image.format() != PixelFormat)
        image = image.convertToFormat(PixelFormat);
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        cmsDoTransform(transform.get(), row, row, cmsUInt32Number(image.width()));
    }
}

} // namespace Orvella
