#pragma once

#include <QMenu>
#include <QStringList>

#include <functional>

namespace Orvella {

// The list with `folder` (ending in '/' or not) first and no other mention of
// it, cut to MaxRecentFolders. Every folder ends in '/'.
QStringList withRecentFolder(const QStringList &folders, const QString &folder);

// File > Recent Folders: the remembered folders that still exist, most
// recent first, listed afresh each time the menu opens (a folder on a disk
// that is not plugged in stays remembered, but is not offered). Choosing one
// emits folderChosen. Used on the user-interface thread only.
class RecentFoldersMenu : public QMenu
{
    Q_OBJECT

public:
    RecentFoldersMenu(std::function<QStringList()> folders, QWidget *parent = nullptr);

    // Lists the folders as they are now (also done when the menu opens).
    void refill();

Q_SIGNALS:
    void folderChosen(const QString &folder);

private:
    std::function<QStringList()> m_folders;
};

} // namespace Orvella
