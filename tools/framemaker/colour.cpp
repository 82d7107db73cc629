#include "colour.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Orvella::FrameMaker {

Rgb operator+(Rgb a, Rgb b)
{
    return { a.r + b.r, a.g + b.g, a.b + b.b };
}

Rgb operator-(Rgb a, Rgb b)
{
    return { a.r - b.r, a.g - b.g, a.b - b.b };
}

Rgb operator*(Rgb a, double k)
{
    return { a.r * k, a.g * k, a.b * k };
}

Rgb operator*(Rgb a, Rgb b)
{
    return { a.r * b.r, a.g * b.g, a.b * b.b };
}

Rgb rgb(int r, int g, int b)
{
    return { r / 255.0, g / 255.0, b / 255.0 };
}

Rgb grey(double v)
{
    return { v, v, v };
}

Rgb mix(Rgb a, Rgb b, double t)
{
    return a + (b - a) * std::clamp(t, 0.0, 1.0);
}

int channel(double v)
{
    return std::clamp(int(std::lround(v * 255.0)), 0, 255);
}

QRgb toPixel(Rgb c)
{
    return qRgb(channel(c.r), channel(c.g), channel(c.b));
}

QColor toColor(Rgb c, double alpha)
{
    return QColor(channel(c.r), channel(c.g), channel(c.b), channel(alpha));
}

Rgb fromPixel(QRgb p)
{
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

Rgb Ramp::at(double v) const
{
    if (v <= m_stops.front().first)
        return m_stops.front().second;
    for (size_t i = 1; i < m_stops.size(); ++i) {
        if (v <= m_stops[i].first) {
            const auto &[v0, c0] = m_stops[i - 1];
            const auto &[v1, c1] = m_stops[i];
            return mix(c0, c1, (v - v0) / (v1 - v0));
        }
    }
    return m_stops.back().second;
}

double dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 normalised(Vec3 v)
{
    const double length = std::sqrt(dot(v, v));
    return { v.x / length, v.y / length, v.z / length };
}

namespace {

// Light comes from the top left and a little in front, as frames are usually seen; in
// picture coordinates y grows downwards and z points at the viewer.
const Vec3 LightDir = normalised({ -1.0, -1.4, 1.7 });
const Vec3 HalfDir = normalised({ LightDir.x, LightDir.y, LightDir.z + 1.0 });

} // namespace

// Diffuse light on a surface with normal n, 1 on a surface facing the viewer.
double diffuseOf(Vec3 n)
{
    return std::max(0.0, dot(n, LightDir)) / LightDir.z;
}

double highlightOf(Vec3 n, double shininess)
{
    return std::pow(std::max(0.0, dot(n, HalfDir)), shininess);
}

void antialias(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
}

} // namespace Orvella::FrameMaker
