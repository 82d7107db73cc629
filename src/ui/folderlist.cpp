/*
 * Provides the two controls for walking through folders, and the listing functions behind them.
 * FolderList draws a path as a tree and PlacesBox offers starting points; both only ask, by
 * signal, for a folder, and the owner answers by calling show() and showPlaceOf(). Each remembers
 * the folder it was last given, so that refresh() and refreshPlaces() can rebuild the entries and
 * return to it.
 */
#include "ui/folderlist.h"

#include "common/nameorder.h"
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>

namespace Orvella {

namespace {

constexpr int FolderPathRole = Qt::UserRole;

// Kernel and container file systems are no place for photographs.
bool isPhotoPlace(const QStorageInfo &volume)
{
    if (!volume.isValid() || !volume.isReady())
        return false;
    const QByteArray type = volume.fileSystemType();
    const QString root = volume.rootPath();
    for (const char *system : { "proc", "sysfs", "tmpfs", "devtmpfs", "overlay", "squashfs" }) {
        if (type == system)
            return false;
    }
    for (const char *prefix : { "/proc", "/sys", "/dev", "/run", "/snap", "/boot" }) {
        if (root.startsWith(QLatin1String(prefix)))
            return false;
    }
    return true;
}

} // namespace

// Hidden folders are left out because QDir::Hidden is not among the filters. The order is fixed by
// the sort, which lets refresh() compare two listings directly.
QStringList visibleSubfolders(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable);
    sortNamesIgnoringCase(names);
    return names;
}

QString folderProblem(const QString &folder)
{
    if (folder.isEmpty())
        return QString::fromLocal8Bit(std::strerror(ENOENT));
    // Opening the folder for real makes the system itself give the reason. errno is read straight
    // after the failure, before another call can change it.
    DIR *opened = ::opendir(QFile::encodeName(folder).constData());
    if (!opened)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::closedir(opened);
    return {};
}

FolderList::FolderList(QWidget *parent)
    : QTreeWidget(parent)
{
    setIconSize(QSize(16, 16));
    setHeaderHidden(true);
    // Hidden, but a screen reader still reads the column's title: a name,
    // not Qt's default "1".
    setHeaderLabel(tr("Folder"));
    setColumnCount(1);
    setUniformRowHeights(true);
    // Open from the root down to the shown folder, and kept so: a folder is
    // entered by activating it, not unfolded.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    // Each level two spaces further in, as the names always stood.
    setIndentation(fontMetrics().horizontalAdvance(QStringLiteral("  ")));
    // The path is taken out of the item before the signal goes out, since an owner that answers
    // with show() clears the tree and deletes the item.
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        Q_EMIT folderRequested(item->data(0, FolderPathRole).toString());
    });
}

// For /a/b with a subfolder c the entries are /, a, b and c, holding the paths /, /a/, /a/b/ and
// /a/b/c/. For the root there are no parts, so the first entry is itself the shown folder.
void FolderList::show(const QString &folder)
{
    clear();
    const QString shown = withTrailingSlash(folder);
    m_shown = shown;
    m_subfolders = visibleSubfolders(shown);
    const QStringList parts = shown.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    auto add = [this](
                   QTreeWidgetItem *above, const QString &label, const QString &target, bool open) {
        auto *item = above ? new QTreeWidgetItem(above) : new QTreeWidgetItem(this);
        item->setText(0, label);
        item->setData(0, FolderPathRole, target);
        // Qt tells a screen reader on Linux that this is a tree, not how deep
        // an entry stands: the level is said in words.
        int level = 1;
        // One level for each entry above: b in /a/b has a and / over it and is level 3.
        for (const QTreeWidgetItem *up = above; up; up = up->parent())
            ++level;
        item->setData(0, Qt::AccessibleDescriptionRole, tr("Level %1").arg(level));
        item->setIcon(0, style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon));
        return item;
    };
    QString path = QStringLiteral("/");
    QTreeWidgetItem *current = add(nullptr, path, path, true);
    for (const QString &part : parts) {
        path += part + QLatin1Char('/');
        current = add(current, part, path, true);
    }
    // The result of add() is not kept here, so `current` stays on the shown folder for the steps
    // below.
    for (const QString &name : std::as_const(m_subfolders))
        add(current, name, shown + name + QLatin1Char('/'), false);
    // Open down to the shown folder; a folder without subfolders is not
    // "open" to a screen reader.
    for (QTreeWidgetItem *up = current; up; up = up->parent())
        up->setExpanded(up->childCount() > 0);
    setCurrentItem(current);
}

// Compares only the names of the direct subfolders with those of the last show(). Before the first
// show() there is nothing to list again.
bool FolderList::refresh()
{
    if (m_shown.isEmpty() || visibleSubfolders(m_shown) == m_subfolders)
        return false;
    show(m_shown);
    return true;
}

QList<Place> photoPlaces()
{
    QList<Place> places;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!isPhotoPlace(volume))
            continue;
        const QString root = volume.rootPath();
        const QString name = volume.displayName();
        // A volume without a name of its own reports its root path as the display name; it is then
        // shown once, not as "/data (/data)".
        places.append({ root, name == root ? root : QStringLiteral("%1 (%2)").arg(name, root) });
    }
    return places;
}

PlacesBox::PlacesBox(QWidget *parent)
    : QComboBox(parent)
    , m_source(photoPlaces)
{
    refreshPlaces();
    connect(this, &QComboBox::activated, this,
        [this](int index) { Q_EMIT placeRequested(placeAt(index), itemText(index)); });
}

// The source is called at once, and an empty std::function would throw there.
void PlacesBox::setPlaceSource(std::function<QList<Place>()> source)
{
    m_source = std::move(source);
    refreshPlaces();
}

// Signals are held back because clearing and filling the box moves its current index, which is no
// choice of the user's. Home goes in first, and frmPatSet::placeChosen() relies on finding it at
// index 0.
void PlacesBox::refreshPlaces()
{
    const QSignalBlocker quiet(this);
    clear();
    const QString home = QDir::homePath();
    addItem(tr("Home (%1)").arg(home), home);
    for (const Place &place : m_source())
        addItem(place.name, place.root);
    // Clearing lost the selection, so the place of the remembered folder is looked up again among
    // the new entries.
    if (!m_shown.isEmpty())
        showPlaceOf(m_shown);
}

void PlacesBox::showPopup()
{
    refreshPlaces();
    QComboBox::showPopup();
}

// An index outside the list gives an empty string, which frmPatSet::showFolder() refuses.
QString PlacesBox::placeAt(int index) const
{
    return itemData(index).toString();
}

// The longest place that begins the path wins: /media/usb/x/ matches both / and /media/usb/, and
// the second is taken with 11 characters against 1. The trailing slashes keep /mnt/a from matching
// /mnt/ab. Of equal places the earlier stays, so home comes before a volume mounted there. With no
// match the box is left alone.
void PlacesBox::showPlaceOf(const QString &folder)
{
    const QString shown = withTrailingSlash(folder);
    m_shown = shown;
    int nearest = -1;
    qsizetype nearestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString place = withTrailingSlash(placeAt(i));
        if (shown.startsWith(place) && place.size() > nearestLength) {
            nearest = i;
            nearestLength = place.size();
        }
    }
    if (nearest >= 0) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(nearest);
    }
}

} // namespace Orvella
