#pragma once

// A photograph: a scene drawn, then finished as a lens and a sensor would leave it.

#include "daylight.h"

#include <QImage>
#include <QSize>

namespace Orvella::SampleMaker {

enum class Scene { Countryside, Lighthouse, TallTree, Beach, Harbour, Flowers };

// The picture, finished and in QImage::Format_RGBX8888.
QImage renderPhoto(Scene scene, QSize size, quint32 seed, const Daylight &day, int grain);

} // namespace Orvella::SampleMaker
