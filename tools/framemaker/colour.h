#pragma once

// Colours as red, green and blue from 0 to 1, and the light frames are seen in.

#include <QColor>
#include <QRgb>

#include <initializer_list>
#include <utility>
#include <vector>

class QPainter;

namespace Orvella::FrameMaker {

struct Rgb
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

Rgb operator+(Rgb a, Rgb b);
Rgb operator-(Rgb a, Rgb b);
Rgb operator*(Rgb a, double k);
Rgb operator*(Rgb a, Rgb b);

Rgb rgb(int r, int g, int b);
Rgb grey(double v);
Rgb mix(Rgb a, Rgb b, double t);
int channel(double v);
QRgb toPixel(Rgb c);
QColor toColor(Rgb c, double alpha = 1.0);
Rgb fromPixel(QRgb p);

// Colours at positions along [0, 1], blended linearly between.
class Ramp
{
public:
    Ramp(std::initializer_list<std::pair<double, Rgb>> stops)
        : m_stops(stops)
    { }

    Rgb at(double v) const;

private:
    std::vector<std::pair<double, Rgb>> m_stops;
};

struct Vec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

double dot(Vec3 a, Vec3 b);
Vec3 normalised(Vec3 v);

// Diffuse light on a surface with normal n, 1 on a surface facing the viewer. The light
// comes from the top left and a little in front, as frames are usually seen.
double diffuseOf(Vec3 n);
double highlightOf(Vec3 n, double shininess);

// Antialiased drawing with smooth scaling and no outline.
void antialias(QPainter &p);

} // namespace Orvella::FrameMaker
