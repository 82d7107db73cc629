#include "ui/imagebrowser.h"

#include "common/paths.h"
#include "jobs/imagelist.h"
#include "ui/captionbar.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace Orvella {

namespace {

constexpr int FolderPathRole = Qt::UserRole;

// Sorted as the program lists names: without regard to case.
QStringList subfolders(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int order = QString::compare(a, b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

} // namespace

ImageBrowser::ImageBrowser(QWidget *parent)
    : QWidget(parent)
    , m_caption(new CaptionBar(tr("Image Browser"), this))
    , m_currentFile(new QLineEdit(this))
    , m_places(new QComboBox(this))
    , m_files(new QListWidget(this))
    , m_folders(new QListWidget(this))
    , m_watch(new QTimer(this))
{
    setToolTip(tr("Image browser"));
    m_caption->setToolTip(tr("Add a graininess in the tone of the display areas"));
    m_currentFile->setReadOnly(true);
    m_currentFile->setToolTip(tr("Current file"));
    m_currentFile->setObjectName(QStringLiteral("Text1"));
    m_places->setObjectName(QStringLiteral("Drive1"));
    m_files->setObjectName(QStringLiteral("File1"));
    m_folders->setObjectName(QStringLiteral("Dir1"));
    m_places->setToolTip(tr("Places"));
    m_folders->setIconSize(QSize(16, 16));
    connect(m_caption, &CaptionBar::closeClicked, this, &ImageBrowser::closeClicked);
    connect(m_places, &QComboBox::activated, this, &ImageBrowser::placeChosen);
    connect(m_folders, &QListWidget::itemActivated, this, &ImageBrowser::folderActivated);
    connect(m_files, &QListWidget::itemClicked, this, &ImageBrowser::fileClicked);
    connect(m_files, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        fileClicked(item);
        Q_EMIT imageActivated();
    });
    // The window's own shortcuts (Ctrl+A for the folder run, Ctrl+C, Ctrl+V)
    // win over what the lists and the file box would do with those keys.
    for (QWidget *control : { static_cast<QWidget *>(m_files), static_cast<QWidget *>(m_folders),
             static_cast<QWidget *>(m_currentFile) })
        control->installEventFilter(this);
    m_watch->setInterval(WatchInterval);
    connect(m_watch, &QTimer::timeout, this, &ImageBrowser::checkFolder);
    fillPlaces();
}

void ImageBrowser::fillPlaces()
{
    m_places->clear();
    const QString home = QDir::homePath();
    m_places->addItem(tr("Home (%1)").arg(home), home);
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        // Kernel and container file systems are no place for photographs.
        const QByteArray type = volume.fileSystemType();
        if (type == "proc" || type == "sysfs" || type == "tmpfs" || type == "devtmpfs"
            || type == "overlay" || root.startsWith(QLatin1String("/proc"))
            || root.startsWith(QLatin1String("/sys")) || root.startsWith(QLatin1String("/dev"))
            || root.startsWith(QLatin1String("/run")))
            continue;
        const QString name = volume.displayName();
        m_places->addItem(name == root ? root : QStringLiteral("%1 (%2)").arg(name, root), root);
    }
}

void ImageBrowser::placeChosen(int index)
{
    const QString place = m_places->itemData(index).toString();
    if (setFolder(place))
        return;
    const QString name = m_places->itemText(index).toUpper();
    Q_EMIT accessFailed(
        tr("Error accessing %1 drive:\r%2").arg(name, tr("The folder cannot be read.")));
    // Back to the first place, the home folder.
    m_places->setCurrentIndex(0);
    setFolder(m_places->itemData(0).toString());
}

bool ImageBrowser::setFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    m_folder = withTrailingSlash(QDir::cleanPath(info.absoluteFilePath()));
    fillFolderList();
    // Point the place list at the place holding the folder: the nearest one.
    int nearest = -1;
    qsizetype nearestLength = -1;
    for (int i = 0; i < m_places->count(); ++i) {
        const QString place = withTrailingSlash(m_places->itemData(i).toString());
        if (m_folder.startsWith(place) && place.size() > nearestLength) {
            nearest = i;
            nearestLength = place.size();
        }
    }
    if (nearest >= 0) {
        const QSignalBlocker quiet(m_places);
        m_places->setCurrentIndex(nearest);
    }
    showImages(listImageFiles(m_folder));
    Q_EMIT folderShown(m_folder);
    if (!m_images.isEmpty())
        chooseImage(m_images.first());
    return true;
}

void ImageBrowser::fillFolderList()
{
    m_folders->clear();
    // The folder's ancestors, then the folder itself, then its subfolders,
    // indented like a tree.
    const QStringList parts = m_folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    auto add = [this](const QString &label, const QString &target, int depth, bool open) {
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + label, m_folders);
        item->setData(FolderPathRole, target);
        item->setIcon(style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon));
        return item;
    };
    QListWidgetItem *current = add(QStringLiteral("/"), path, 0, true);
    for (int i = 0; i < parts.size(); ++i) {
        path += parts[i] + QLatin1Char('/');
        current = add(parts[i], path, i + 1, true);
    }
    for (const QString &name : subfolders(m_folder))
        add(name, m_folder + name + QLatin1Char('/'), int(parts.size()) + 1, false);
    m_folders->setCurrentItem(current);
}

void ImageBrowser::folderActivated(QListWidgetItem *item)
{
    const QString target = item->data(FolderPathRole).toString();
    if (!setFolder(target)) {
        Q_EMIT accessFailed(tr("The folder cannot be opened:\r%1").arg(target));
        fillFolderList();
    }
}

void ImageBrowser::showImages(const QStringList &images)
{
    m_images = images;
    const QSignalBlocker quiet(m_files);
    m_files->clear();
    m_files->addItems(images);
}

QString ImageBrowser::currentFile() const
{
    return m_currentFile->text();
}

bool ImageBrowser::chooseImage(const QString &name)
{
    const qsizetype row = m_images.indexOf(name);
    if (row < 0)
        return false;
    m_files->setCurrentRow(int(row));
    fileClicked(m_files->item(int(row)));
    return true;
}

void ImageBrowser::fileClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    m_currentFile->setText(item->text());
    Q_EMIT imageChosen(m_folder, item->text());
}

void ImageBrowser::setWatching(bool watching)
{
    if (watching)
        m_watch->start();
    else
        m_watch->stop();
}

bool ImageBrowser::checkFolder()
{
    if (m_folder.isEmpty())
        return false;
    const QStringList fresh = listImageFiles(m_folder);
    if (fresh == m_images)
        return false;
    // The folder changed: list it again and choose the current image again
    // (it is reloaded), or the first one when it is gone.
    fillFolderList();
    showImages(fresh);
    if (!chooseImage(currentFile()) && !m_images.isEmpty())
        chooseImage(m_images.first());
    return true;
}

bool ImageBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy)
            || key->matches(QKeySequence::Paste)) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ImageBrowser::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    const int half = w / 2 - 2;
    m_caption->setGeometry(0, 2, w, 17);
    m_currentFile->setGeometry(0, 24, half, 19);
    m_places->setGeometry(half + 4, 24, half - 2, 19);
    m_files->setGeometry(0, 48, half, h - 47);
    m_folders->setGeometry(half + 3, 48, half - 2, h - 47);
}

} // namespace Orvella
