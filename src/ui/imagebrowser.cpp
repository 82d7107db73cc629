#include "ui/imagebrowser.h"
#include "ui/controlaccess.h"

#include "common/paths.h"
#include "jobs/formatnames.h"
#include "jobs/imagelist.h"
#include "ui/captionbar.h"
#include "ui/filenamedelegate.h"
#include "ui/folderlist.h"
#include "ui/locationfield.h"
#include "ui/windowaccess.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>

namespace Orvella {

ImageBrowser::ImageBrowser(const Settings &settings, QWidget *parent)
    : QWidget(parent)
    , m_caption(new CaptionBar(tr("Image Browser"), this))
    , m_currentFile(new QLineEdit(this))
    , m_places(new PlacesBox(this))
    , m_files(new QListWidget(this))
    , m_folders(new FolderList(this))
    , m_location(new LocationField(this))
    , m_watch(new QTimer(this))
    , m_hint(new QLabel(m_files))
    , m_settings(settings)
{
    setToolTip(tr("Image browser"));
    m_caption->setToolTip(tr("Add a graininess in the tone of the display areas"));
    setShowsValueOnly(m_currentFile);
    m_currentFile->setToolTip(tr("Current file"));
    // What a screen reader says for controls that show no caption of their own.
    m_currentFile->setAccessibleName(tr("Current file"));
    m_files->setAccessibleName(tr("Images"));
    // Whole names: shortened in the middle, full in the tool tip.
    m_files->setItemDelegate(new FileNameDelegate(m_files, [this] { return m_folder; }));
    m_folders->setAccessibleName(tr("Folders"));
    m_currentFile->setObjectName(QStringLiteral("Text1"));
    m_places->setObjectName(QStringLiteral("Drive1"));
    m_files->setObjectName(QStringLiteral("File1"));
    m_folders->setObjectName(QStringLiteral("Dir1"));
    m_places->setToolTip(tr("Places"));
    nameComboBox(m_places, tr("Places"));
    m_hint->setObjectName(QStringLiteral("formatsHint"));
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_hint->setMargin(4);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hint->hide();
    connect(m_caption, &CaptionBar::closeClicked, this, &ImageBrowser::closeClicked);
    connect(m_places, &PlacesBox::placeRequested, this, &ImageBrowser::placeChosen);
    connect(m_folders, &FolderList::folderRequested, this, &ImageBrowser::folderRequested);
    connect(m_files, &QListWidget::currentItemChanged, this, &ImageBrowser::fileSelected);
    connect(m_files, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item == m_selectedBeforePress)
            fileClicked(item);
    });
    connect(m_files, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        fileClicked(item);
        Q_EMIT imageActivated();
    });
    // The window's own shortcuts (Ctrl+A for the folder run, Ctrl+C, Ctrl+V)
    // win over what the lists and the file box would do with those keys.
    for (QWidget *control : { static_cast<QWidget *>(m_files), static_cast<QWidget *>(m_folders),
             static_cast<QWidget *>(m_currentFile) })
        control->installEventFilter(this);
    m_files->viewport()->installEventFilter(this);
    m_location->setObjectName(QStringLiteral("Location"));
    setTabOrder(m_places, m_location);
    setTabOrder(m_location, m_files);
    m_watch->setInterval(WatchInterval);
    connect(m_watch, &QTimer::timeout, this, &ImageBrowser::checkFolder);
}

void ImageBrowser::placeChosen(const QString &place)
{
    if (setFolder(place))
        return;
    // The path as it is: on Linux its letter case is part of the name.
    Q_EMIT accessFailed(tr("Error accessing %1 drive:\r%2").arg(place, folderProblem(place)));
    // Back to the first place, the home folder.
    m_places->setCurrentIndex(0);
    setFolder(m_places->placeAt(0));
}

bool ImageBrowser::setFolder(const QString &folder, const QString &image)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    m_folder = withTrailingSlash(QDir::cleanPath(info.absoluteFilePath()));
    m_toldUnreadable = false;
    m_folders->show(m_folder);
    m_places->showPlaceOf(m_folder);
    showImages(listImageFiles(m_folder, m_settings.allFormats));
    if (m_images.isEmpty())
        m_currentFile->clear(); // no image is current here
    Q_EMIT folderShown(m_folder);
    if (!m_images.isEmpty()) {
        const bool named = m_images.contains(image);
        m_choosingOnItsOwn = !named;
        chooseImage(named ? image : m_images.first());
        m_choosingOnItsOwn = false;
    }
    return true;
}

void ImageBrowser::folderRequested(const QString &folder)
{
    if (!setFolder(folder)) {
        Q_EMIT accessFailed(
            tr("The folder cannot be opened:\r%1\r%2").arg(folder, folderProblem(folder)));
        m_folders->show(m_folder);
    }
}

void ImageBrowser::showImages(const QStringList &images)
{
    m_images = images;
    m_selectedBeforePress = nullptr;
    const QSignalBlocker quiet(m_files);
    m_files->clear();
    m_files->addItems(images);
    updateHint();
}

void ImageBrowser::updateHint()
{
    // Photos of the other kinds are listed only with the switch on: say so
    // where the list would show them, rather than leave it blank.
    const int others
        = m_images.isEmpty() && !m_settings.allFormats ? countOtherFormatImages(m_folder) : 0;
    QString text;
    if (others > 0) {
        const QString kinds = formatsReadOnRequestAsChoice();
        text = others == 1 ? tr("1 photo here is %1").arg(kinds)
                           : tr("%1 photos here are %2").arg(QString::number(others), kinds);
        text += tr(": to include them, tick \"%1\" in Tools, Thumbnail Settings.")
                    .arg(allFormatsSwitchText());
    } else if (m_images.isEmpty()) {
        // A first start shows the program's own folder, empty of photos:
        // say how to begin.
        text = tr("Open a folder of photos: File > Open Folder… (Ctrl+Shift+O), type its path "
                  "above, or drop it here.");
    }
    m_hint->setText(text);
    m_hint->setVisible(!text.isEmpty());
    // The label is drawn over the list, where a screen reader does not look;
    // the list itself carries it.
    m_files->setAccessibleDescription(text);
    placeHint();
}

QString ImageBrowser::hint() const
{
    return m_hint->isHidden() ? QString() : m_hint->text();
}

void ImageBrowser::placeHint()
{
    m_hint->setGeometry(m_files->contentsRect());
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
    {
        // Chosen once, below, also when it was already the selected entry.
        const QSignalBlocker quiet(m_files);
        m_files->setCurrentRow(int(row));
    }
    fileClicked(m_files->item(int(row)));
    return true;
}

void ImageBrowser::fileSelected(QListWidgetItem *item)
{
    if (item)
        fileClicked(item);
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
    // A folder that can no longer be read (removed, unmounted, its rights
    // taken away) is said once; the lists keep what they showed until it can
    // be read again.
    const QString problem = folderProblem(m_folder);
    if (!problem.isEmpty()) {
        if (!m_toldUnreadable) {
            m_toldUnreadable = true;
            Q_EMIT accessFailed(
                tr("The folder can no longer be read:\r%1\r%2").arg(m_folder, problem));
        }
        return false;
    }
    m_toldUnreadable = false;
    const bool foldersChanged = refreshFolders();
    const QStringList fresh = listImageFiles(m_folder, m_settings.allFormats);
    if (fresh == m_images) {
        updateHint(); // the switch may have changed, or the other photos
        return foldersChanged;
    }
    // The images changed: list them again and choose the current image again
    // (it is reloaded), or the first one when it is gone.
    showImages(fresh);
    if (!chooseImage(currentFile()) && !m_images.isEmpty())
        chooseImage(m_images.first());
    return true;
}

bool ImageBrowser::refreshFolders()
{
    return m_folders->refresh();
}

bool ImageBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_files->viewport() && event->type() == QEvent::MouseButtonPress)
        m_selectedBeforePress = m_files->currentItem();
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
    // The location field takes a row of its own above the lists.
    const int listsTop = 48 + LocationRow;
    m_location->setGeometry(0, 48, 2 * half + 2, LocationRow - 5);
    m_files->setGeometry(0, listsTop, half, h - listsTop + 1);
    m_folders->setGeometry(half + 3, listsTop, half - 2, h - listsTop + 1);
    placeHint();
}

void ImageBrowser::focusImageList()
{
    m_files->setFocus(Qt::OtherFocusReason);
}

} // namespace Orvella
