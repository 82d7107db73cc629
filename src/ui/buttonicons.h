#pragma once

#include "ui/buttonpictures.h"

#include <QIcon>

namespace Orvella {

// Makes the desktop's icon theme findable where no desktop chose one (a bare
// X server, the offscreen platform). Call once, after the application exists.
void prepareIconTheme();

// The picture of a tool-bar button: the icon theme's where it has a fitting
// one, otherwise the pictogram the program draws for it, so every button
// always shows its own picture. Empty for None.
QIcon buttonIcon(ButtonPicture picture);

// The picture of the button of an effect added to the chain that names none
// of its own: the small photograph with a spark on it.
QIcon addedEffectIcon();

} // namespace Orvella
