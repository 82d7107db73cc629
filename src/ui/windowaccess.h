#pragma once

#include <QString>

class QComboBox;
class QToolBar;

namespace Orvella {

class MainWindow;

// What keyboard and screen-reader users need beyond the visible controls.

// Escape stops the running job: while a job runs every menu is grey and the
// Stop button may be hidden with its tool bar, so the key is the keyboard's
// way to it. Does nothing while no job runs.
void addStopKey(MainWindow *window);

// Names a combo box and the list it drops down, which Qt builds itself.
void nameComboBox(QComboBox *box, const QString &name);

// Names the button Qt adds to a tool bar too narrow for its buttons.
void nameToolBarExtension(QToolBar *bar);

} // namespace Orvella
