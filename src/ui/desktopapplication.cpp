/*
 * Sets Qt's process-wide application name, version and desktop file name, in that order, and then
 * readies the icon theme.
 */
#include "ui/desktopapplication.h"

#include "ui/buttonicons.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace Orvella {

void setUpDesktopApplication(const QString &desktopEntry)
{
    QCoreApplication::setApplicationName(QStringLiteral("orvella"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVELLA_VERSION));
    QGuiApplication::setDesktopFileName(desktopEntry);
    prepareIconTheme();
}

} // namespace Orvella
