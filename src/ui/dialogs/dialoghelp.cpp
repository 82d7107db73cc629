
/*
 * Gives a dialog its own help page and an F1 key that opens it. The page name is kept as a dynamic
 * property of the widget, so any dialog can have one without a common base class, and it is read
 * again at each key press.
 */
#include "ui/dialogs/dialoghelp.h"
#include "common/jobhost.h"
#include "jobs/failuremessages.h"
#include "ui/helpwindow.h"

#include <QMessageBox>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

namespace Orvella {

namespace {

constexpr char helpPageProperty[] = "helpPage";

const HelpPages *helpPagesAbove(const QWidget *dialog)
{
    for (const QWidget *w = dialog->parentWidget(); w; w = w->parentWidget()) {
        if (const auto *pages = dynamic_cast<const HelpPages *>(w))
            return pages;
    }
    return nullptr;
}

void openHelpPage(QWidget *dialog)
{
    const HelpPages *pages = helpPagesAbove(dialog);
    if (!pages)
        return;
    // A help window opened earlier is used again. Only direct children count, so one that belongs
    // to a nested dialog is not taken.
    auto *help = dialog->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new HelpWindow(pages->helpPagesFolder(), dialog);
    const Result<void> shown = help->showTopic(helpPageOf(dialog));
    if (!shown)
        QMessageBox::warning(dialog, JobHost::defaultTitle(), failureText(shown.error()));
}

} // namespace

// Call it once per dialog: two shortcuts with the same key in one window are ambiguous, and
// neither would send activated.
void setHelpPage(QWidget *dialog, const QString &target)
{
    dialog->setProperty(helpPageProperty, target);
    auto *key = new QShortcut(QKeySequence::HelpContents, dialog);
    key->setObjectName(QStringLiteral("HelpKey"));
    QObject::connect(key, &QShortcut::activated, dialog, [dialog] { openHelpPage(dialog); });
}

// Empty when no page has been set.
QString helpPageOf(const QWidget *dialog)
{
    return dialog->property(helpPageProperty).toString();
}

} // namespace Orvella
