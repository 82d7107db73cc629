#pragma once

#include <QString>

class QWidget;

namespace Orvella {

// Where the help is, for a dialog that opens its page: the main window.
class HelpPages
{
public:
    virtual QString helpPagesFolder() const = 0;

protected:
    ~HelpPages() = default;
};

// F1 in `dialog` opens the help at its own page ("border.html" or
// "page.html#anchor"). The help folder comes from the first of the dialog's
// parents that is HelpPages; the page opens in a help window the dialog owns,
// which takes the keyboard and the mouse while the dialog is modal (the main
// window's own help window would be blocked with it) and closes with it.
// Without such a parent F1 does nothing. On the user-interface thread.
void setHelpPage(QWidget *dialog, const QString &target);
QString helpPageOf(const QWidget *dialog);

} // namespace Orvella
