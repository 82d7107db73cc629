/*
 * Computes a most-recent-first folder list and offers such a list as a menu. withRecentFolder
 * returns the new list and stores nothing; the menu fetches the current list through its callback
 * at each refill, so it has no copy that could go stale.
 */
#include "ui/recentfolders.h"

#include "common/paths.h"
#include "common/settings.h"

#include <QAction>
#include <QFileInfo>

namespace Orvella {

QStringList withRecentFolder(const QStringList &folders, const QString &folder)
{
    const QString added = withTrailingSlash(folder);
    QStringList result { added };
    for (const QString &earlier : folders) {
        if (result.size() == MaxRecentFolders)
            break;
        const QString kept = withTrailingSlash(earlier);
        // Both sides end in a slash by now, so /a and /a/ count as one folder.
        if (!result.contains(kept))
            result << kept;
    }
    return result;
}

RecentFoldersMenu::RecentFoldersMenu(std::function<QStringList()> folders, QWidget *parent)
    : QMenu(tr("&Recent Folders"), parent)
    , m_folders(std::move(folders))
{
    setObjectName(QStringLiteral("mnuRecent"));
    connect(this, &QMenu::aboutToShow, this, &RecentFoldersMenu::refill);
    refill();
}

void RecentFoldersMenu::refill()
{
    clear();
    int number = 0;
    for (const QString &folder : m_folders()) {
        if (!QFileInfo(folder).isDir())
            continue;
        // A number to type, and the path as it is ('&' shown, not taken for
        // a shortcut); a long path loses its middle, the whole is the tip.
        const QString path = folder.size() > 1 ? folder.chopped(1) : folder; // less its '/'
        // Shortened before '&' is doubled, so the width is measured on the text as displayed and
        // no pair is split.
        QString shown = fontMetrics().elidedText(path, Qt::ElideMiddle, 480);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The number goes in first, so a %1 in a folder's name stays as it is.
        QAction *item = addAction(QStringLiteral("&%1  %2").arg(++number).arg(shown));
        item->setToolTip(folder);
        item->setStatusTip(folder);
        connect(item, &QAction::triggered, this, [this, folder] { Q_EMIT folderChosen(folder); });
    }
    if (number == 0)
        addAction(tr("No recent folders"))->setEnabled(false);
    setToolTipsVisible(true);
}

} // namespace Orvella
