#pragma once

#include <QIcon>

namespace Orvella {

// Makes the desktop's icon theme findable where no desktop chose one (a bare
// X server, the offscreen platform). Call once, after the application exists.
void prepareIconTheme();

// The picture of tool-bar button 1..23: the icon theme's where it has a
// fitting one, otherwise a small pictogram the program draws itself, so every
// button always shows a picture.
QIcon buttonIcon(int image);

} // namespace Orvella
