/*
 * Gives a window shortcuts that work without a menu entry or button, and gives screen readers
 * names for controls that Qt builds partly itself. Each key is an action owned by the window, so
 * it goes when the window does. The stop key starts disabled and is returned for the caller to
 * switch; the other two stay enabled.
 */
#include "ui/windowaccess.h"

#include "ui/mainwindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace Orvella {

QAction *addStopKey(MainWindow *window)
{
    auto *stop = new QAction(QObject::tr("Stop"), window);
    stop->setObjectName(QStringLiteral("StopKey"));
    stop->setShortcut(QKeySequence(Qt::Key_Escape));
    stop->setShortcutContext(Qt::WindowShortcut);
    stop->setEnabled(false);
    QObject::connect(stop, &QAction::triggered, window, [window] {
        // Asked again at the key press, so a press with no job running sends no command.
        if (window->jobRunning())
            window->run(Command::Stop);
    });
    // Being the window's child gives the action an owner only; its shortcut works once it is added
    // to a widget.
    window->addAction(stop);
    return stop;
}

void addMenuKey(MainWindow *window)
{
    auto *open = new QAction(QObject::tr("Open the menus"), window);
    open->setObjectName(QStringLiteral("MenuKey"));
    open->setShortcut(QKeySequence(Qt::Key_F10));
    open->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(open, &QAction::triggered, window, [window] {
        QMenuBar *bar = window->menuBar();
        for (QAction *menu : bar->actions()) {
            // Hidden and grey menus are passed over; when none is left, F10 does nothing.
            if (menu->isVisible() && menu->isEnabled()) {
                bar->setActiveAction(menu);
                return;
            }
        }
    });
    window->addAction(open);
}

void addCloseKey(QWidget *window)
{
    auto *close = new QAction(QObject::tr("Close Window"), window);
    close->setObjectName(QStringLiteral("CloseKey"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
}

void nameComboBox(QComboBox *box, const QString &name)
{
    // On Linux Qt reads a combo box by its current entry; the name serves
    // elsewhere, and the description carries it everywhere.
    box->setAccessibleName(name);
    box->setAccessibleDescription(name);
    box->view()->setAccessibleName(name);
    // Null unless the box is editable, so make it editable before naming it.
    if (box->lineEdit())
        box->lineEdit()->setAccessibleName(name);
}

// The title is read once, at the call: set it first.
void nameToolBarExtension(QToolBar *bar)
{
    // Qt's own name for the button Qt makes.
    if (auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QObject::tr("More buttons of %1").arg(bar->windowTitle()));
}

} // namespace Orvella
