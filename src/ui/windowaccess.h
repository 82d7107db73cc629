#pragma once

#include <QString>

class QAction;
class QComboBox;
class QToolBar;
class QWidget;

namespace Orvella {

class MainWindow;

// What keyboard and screen-reader users need beyond the visible controls.

// Escape stops the running job: while a job runs every menu is grey and the
// Stop button may be hidden with its tool bar, so the key is the keyboard's
// way to it. The key is the window's only while a job runs (setBusy
// enables it); otherwise it reaches the focused control, so Escape in the
// location field puts the path back.
QAction *addStopKey(MainWindow *window);

// F10 opens the first menu, as in every desktop program (Qt's menu bar
// answers Alt and the underlined letters only).
void addMenuKey(MainWindow *window);

// Ctrl+W closes the window, as in desktop programs (File > Exit is Ctrl+Q);
// during a job it stops the job first, as the close box does.
void addCloseKey(QWidget *window);

// Names a combo box and the list it drops down, which Qt builds itself.
void nameComboBox(QComboBox *box, const QString &name);

// Names the button Qt adds to a tool bar too narrow for its buttons.
void nameToolBarExtension(QToolBar *bar);

} // namespace Orvella
