/*
 * Fills the added effects into each HTML page as QTextBrowser loads it, passing other resources
 * through as they come.
 */
#include "ui/helppageview.h"

#include "ui/effecthelp.h"

#include <QTextDocument>

namespace Orvella {

QVariant HelpPageView::loadResource(int type, const QUrl &name)
{
    const QVariant resource = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::HtmlResource)
        return resource;
    return withAddedEffects(QString::fromUtf8(resource.toByteArray()));
}

} // namespace Orvella
