#pragma once

#include <QTextBrowser>

namespace Orvella {

// The help window's page: a help page as the folder holds it, with the
// placeholders the program fills (the added effects, effecthelp.h) filled.
class HelpPageView : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override;
};

} // namespace Orvella
