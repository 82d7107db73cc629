#include "ui/folderlist.h"

#include "common/nameorder.h"
#include "common/paths.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>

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

QStringList visibleSubfolders(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable);
    sortNamesIgnoringCase(names);
    return names;
}

FolderList::FolderList(QWidget *parent)
    : QListWidget(parent)
{
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        Q_EMIT folderRequested(item->data(FolderPathRole).toString());
    });
}

void FolderList::show(const QString &folder)
{
    clear();
    const QString shown = withTrailingSlash(folder);
    const QStringList parts = shown.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    auto add = [this](const QString &label, const QString &target, int depth, bool open) {
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + label, this);
        item->setData(FolderPathRole, target);
        item->setIcon(style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon));
        return item;
    };
    QString path = QStringLiteral("/");
    QListWidgetItem *current = add(path, path, 0, true);
    for (int i = 0; i < parts.size(); ++i) {
        path += parts[i] + QLatin1Char('/');
        current = add(parts[i], path, i + 1, true);
    }
    for (const QString &name : visibleSubfolders(shown))
        add(name, shown + name + QLatin1Char('/'), int(parts.size()) + 1, false);
    setCurrentItem(current);
}

PlacesBox::PlacesBox(QWidget *parent)
    : QComboBox(parent)
{
    const QString home = QDir::homePath();
    addItem(tr("Home (%1)").arg(home), home);
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!isPhotoPlace(volume))
            continue;
        const QString root = volume.rootPath();
        const QString name = volume.displayName();
        addItem(name == root ? root : QStringLiteral("%1 (%2)").arg(name, root), root);
    }
    connect(this, &QComboBox::activated, this,
        [this](int index) { Q_EMIT placeRequested(placeAt(index), itemText(index)); });
}

QString PlacesBox::placeAt(int index) const
{
    return itemData(index).toString();
}

void PlacesBox::showPlaceOf(const QString &folder)
{
    const QString shown = withTrailingSlash(folder);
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
