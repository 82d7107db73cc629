#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// The "Orvella on the Web" command: the home page the user has set (see
// common/homepage.h) opens in the web browser. On the user-interface thread.
namespace Orvella {

enum class WebOutcome {
    Opened,
    NoAddress, // none set: the user was told where to set one
    NotOpened, // no browser opened: the user was given the address
};

// Opens the address with the desktop's browser (QDesktopServices::openUrl
// unless another opener is given). When that fails, the message ("Could not
// launch Web Browser. ...") gives the address and the program goes on, so the
// session's settings are still saved when the window closes.
WebOutcome openHomePage(const QString &programFolder, QWidget *parent,
    const std::function<bool(const QUrl &)> &opener = {});

} // namespace Orvella
