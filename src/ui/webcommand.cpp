/*
 * Opens the configured home page in the browser and returns how that ended. Both failures are told
 * to the user here, so the caller needs no message of its own.
 */
#include "ui/webcommand.h"

#include "common/extrasettings.h"
#include "common/homepage.h"
#include "common/jobhost.h"

#include <QDesktopServices>
#include <QMessageBox>

namespace Orvella {

WebOutcome openHomePage(
    const QString &programFolder, QWidget *parent, const std::function<bool(const QUrl &)> &opener)
{
    const QString address = homePageAddress(programFolder);
    if (address.isEmpty()) {
        QMessageBox::information(parent, JobHost::defaultTitle(),
            QStringLiteral("No home page is set for Orvella.\n\nTo set one, add a line "
                           "HomePage= followed by its address (for example "
                           "HomePage=https://www.example.org/) to the file:\n%1")
                .arg(extraSettingsFilePath(programFolder)));
        return WebOutcome::NoAddress;
    }
    const QUrl url = QUrl::fromUserInput(address);
    // An invalid address goes straight to the warning without reaching an opener. An empty opener
    // tests as false, which selects the desktop's browser.
    const bool opened = url.isValid() && (opener ? opener(url) : QDesktopServices::openUrl(url));
    if (opened)
        return WebOutcome::Opened;
    QMessageBox::warning(parent, JobHost::defaultTitle(),
        QStringLiteral("Could not launch Web Browser. Please start you web browser and point it "
                       "to:\n\n")
            + address);
    return WebOutcome::NotOpened;
}

} // namespace Orvella
