#pragma once

#include <QString>

namespace Orvella {

// Names the running window program to the desktop: the application's name
// and version, its desktop entry (which gives it its icon on Wayland) and a
// findable icon theme. No application display name is set: Qt would append
// it to every window and dialog title (" — Orvella"), and the titles are
// meant to read exactly as the program words them. Call once, after the
// QApplication exists.
void setUpDesktopApplication(const QString &desktopEntry);

} // namespace Orvella
