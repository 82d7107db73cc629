#include "ui/framebrowserpane.h"

#include "common/jobhost.h"
#include "common/paths.h"
#include "frames/framedrawing.h"
#include "frames/framelibrary.h"
#include "frames/framepreview.h"
#include "imaging/imageloader.h"
#include "jobs/jobmessages.h"
#include "ui/backgroundwork.h"
#include "ui/captionbar.h"
#include "ui/frameslotlayout.h"
#include "ui/windowaccess.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

namespace Orvella {

namespace {

constexpr int SlotRole = Qt::UserRole;

// What a preview worker hands back: the picture, or why there is none.
struct PreviewOutcome
{
    QImage image;
    std::optional<FrameError> problem;
};

// The frame's preview, drawn first when there is none.
PreviewOutcome previewOf(const QString &folder, RunMemory &run)
{
    const Result<QString, FrameError> file = framePreviewFile(folder, run);
    if (!file)
        return { {}, file.error() };
    const Result<Picture> picture = LoadPictureFile(*file);
    return { picture && !picture->isEmpty() ? picture->fullSizeImage() : QImage(), std::nullopt };
}

} // namespace

FrameBrowserPane::FrameBrowserPane(BackgroundWork &work, QWidget *parent)
    : QWidget(parent)
    , m_work(work)
    , m_caption(new CaptionBar(tr("Frame Browser"), this))
    , m_categoryCaption(new QLabel(tr("Category"), this))
    , m_categories(new QComboBox(this))
    , m_viewport(new QScrollArea(this))
    , m_strip(new QWidget)
    , m_highlight(new QFrame(m_strip))
{
    setToolTip(tr("Frame browser"));
    m_categories->setObjectName(QStringLiteral("Combo1"));
    m_categories->setToolTip(tr("Frame categories"));
    m_categoryCaption->setBuddy(m_categories);
    nameComboBox(m_categories, tr("Frame category"));
    m_viewport->setAccessibleName(tr("Frames"));
    m_viewport->setObjectName(QStringLiteral("Picture5"));
    m_viewport->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_viewport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_viewport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_viewport->verticalScrollBar()->setSingleStep(32);
    m_viewport->verticalScrollBar()->setPageStep(96);
    m_strip->setObjectName(QStringLiteral("Picture7"));
    m_viewport->setWidget(m_strip);
    m_highlight->setObjectName(QStringLiteral("Shape1"));
    m_highlight->setAutoFillBackground(true);
    m_highlight->setBackgroundRole(QPalette::Highlight);
    m_highlight->hide();
    connect(m_caption, &CaptionBar::closeClicked, this, &FrameBrowserPane::closeClicked);
    connect(
        m_categories, &QComboBox::currentIndexChanged, this, &FrameBrowserPane::FillFrameBrowser);
    ensureSlot(0);
}

void FrameBrowserPane::setLibrary(
    FrameLibrary *library, const QString &programFolder, JobHost *host)
{
    m_library = library;
    m_programFolder = programFolder;
    m_host = host;
    const QSignalBlocker quiet(m_categories);
    m_categories->clear();
    m_categories->addItems(library->categoryNames());
    m_categories->setCurrentIndex(library->shownCategory());
    FillFrameBrowser(library->shownCategory());
}

int FrameBrowserPane::shownCategory() const
{
    return m_categories->currentIndex();
}

QLabel *FrameBrowserPane::slotPicture(int n) const
{
    return n >= 0 && n < m_slots.size() ? m_slots[n].picture : nullptr;
}

QLabel *FrameBrowserPane::slotName(int n) const
{
    return n >= 0 && n < m_slots.size() ? m_slots[n].name : nullptr;
}

int FrameBrowserPane::stripHeight() const
{
    return m_strip->height();
}

void FrameBrowserPane::ensureSlot(int n)
{
    while (m_slots.size() <= n) {
        const int number = int(m_slots.size());
        auto *picture = new QLabel(m_strip);
        picture->setToolTip(tr("Click to select"));
        picture->setAccessibleDescription(
            tr("Frame preview: a click chooses it, a double click makes the thumbnail with it"));
        picture->setProperty("slot", number);
        picture->installEventFilter(this);
        picture->setCursor(Qt::PointingHandCursor);
        auto *name = new QLabel(m_strip);
        name->setForegroundRole(QPalette::ButtonText);
        picture->hide();
        name->hide();
        m_slots.append(Slot { picture, name });
    }
}

void FrameBrowserPane::FillFrameBrowser(int index)
{
    if (!m_library)
        return;
    for (const Slot &slot : std::as_const(m_slots)) {
        slot.picture->hide();
        slot.name->hide();
        slot.name->setForegroundRole(QPalette::ButtonText);
    }
    m_highlight->hide();
    ++*m_fill;
    m_pendingPreviews = 0;
    // No category listed (none found, or a scan that ended early): an
    // empty strip, and nothing looked at.
    if (index < 0 || index >= m_categories->count()) {
        m_lastSlot = -1;
        LayoutFrameBrowser();
        Q_EMIT previewsDone();
        return;
    }
    if (m_categories->currentIndex() != index) {
        const QSignalBlocker quiet(m_categories);
        m_categories->setCurrentIndex(index);
    }
    m_library->setShownCategory(index);
    const QString categoryFolder
        = joinPath(FrameLibrary::libraryFolder(m_programFolder), m_categories->itemText(index));
    int n = 0;
    for (;; ++n) {
        const QString name = m_library->FrameNameAt(index + 1, n);
        if (name.isEmpty())
            break;
        ensureSlot(n);
        m_slots[n].name->setText(name);
        m_slots[n].name->adjustSize();
        // The picture is what a screen reader announces, by the frame's name.
        m_slots[n].picture->setAccessibleName(name);
        // Until its preview is ready the slot shows a grey square.
        QPixmap waiting(64, 64);
        waiting.fill(palette().color(QPalette::Mid));
        m_slots[n].picture->setPixmap(waiting);
        m_slots[n].picture->adjustSize();
        requestPreview(n, withTrailingSlash(joinPath(categoryFolder, name)));
    }
    m_lastSlot = n - 1;
    LayoutFrameBrowser();
    if (m_pendingPreviews == 0)
        Q_EMIT previewsDone();
}

void FrameBrowserPane::requestPreview(int n, const QString &folder)
{
    ++m_pendingPreviews;
    const quint64 fill = *m_fill;
    m_work.run<PreviewOutcome>(
        this,
        [folder, fill, latest = m_fill, run = m_run] {
            // A fill overtaken by another one does no more drawing.
            if (fill != *latest)
                return PreviewOutcome();
            return previewOf(folder, *run);
        },
        [this, n, fill, folder](std::optional<PreviewOutcome> outcome, const QString &) {
            if (fill != *m_fill)
                return;
            // Each frame that cannot be drawn is told once while the pane
            // lives, by name: browsing applies no frame.
            if (outcome && outcome->problem && m_host
                && m_run->firstTime(QStringLiteral("preview problem:") + folder)) {
                m_host->showMessage(MessageIcon::Exclamation,
                    framePreviewMessage(*outcome->problem, m_slots[n].name->text()));
            }
            if (outcome && !outcome->image.isNull())
                setPreview(n, outcome->image);
            if (--m_pendingPreviews == 0)
                Q_EMIT previewsDone();
        });
}

void FrameBrowserPane::setPreview(int n, const QImage &image)
{
    // At its true pixel size, as the work space shows the thumbnail: sharp on
    // a high-density screen, and the frame at the scale it will have there.
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_slots[n].picture->setPixmap(pixmap);
    m_slots[n].picture->adjustSize();
    LayoutFrameBrowser();
}

void FrameBrowserPane::LayoutFrameBrowser()
{
    const int available = m_viewport->viewport()->width();
    QList<QSize> pictures;
    // A name wider than its picture (a small preview on a dense screen)
    // widens its slot, so it never runs under the next picture.
    for (int i = 0; i <= m_lastSlot; ++i) {
        const QSize picture = m_slots[i].picture->size();
        pictures << QSize(
            std::max(picture.width(), m_slots[i].name->width() + 2), picture.height());
    }
    const FrameSlotLayout layout = layoutFrameSlots(pictures, available);
    for (int i = 0; i <= m_lastSlot; ++i) {
        m_slots[i].picture->move(layout.pictures[i]);
        m_slots[i].name->move(layout.names[i]);
        m_slots[i].picture->show();
        m_slots[i].name->show();
    }
    m_strip->resize(available, layout.height);
    m_viewport->verticalScrollBar()->setValue(0);
    showHighlight();
}

void FrameBrowserPane::showHighlight()
{
    if (!m_library)
        return;
    for (int i = 0; i <= m_lastSlot; ++i)
        m_slots[i].name->setForegroundRole(QPalette::ButtonText);
    const int current = m_library->CurFrame();
    if (m_categories->currentIndex() != m_library->CurCat() - 1 || current > m_lastSlot
        || current < 0) {
        m_highlight->hide();
        return;
    }
    const Slot &slot = m_slots[current];
    m_highlight->setGeometry(slot.picture->x(), slot.name->y() - 2,
        std::max(slot.picture->width(), slot.name->width() + 4), slot.name->height() + 4);
    m_highlight->show();
    m_highlight->lower();
    slot.name->setForegroundRole(QPalette::HighlightedText);
}

void FrameBrowserPane::resizeEvent(QResizeEvent *)
{
    const int w = width();
    m_caption->setGeometry(0, 2, w, 17);
    m_categoryCaption->setGeometry(0, 24, w, 17);
    m_categories->setGeometry(0, 40, w, m_categories->sizeHint().height());
    const int top = 64;
    m_viewport->setGeometry(0, top, w, std::max(0, height() - top));
    LayoutFrameBrowser();
}

bool FrameBrowserPane::eventFilter(QObject *watched, QEvent *event)
{
    const QVariant slot = watched->property("slot");
    if (slot.isValid() && m_library) {
        const int category = m_categories->currentIndex() + 1;
        if (event->type() == QEvent::MouseButtonPress) {
            Q_EMIT frameClicked(category, slot.toInt());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            Q_EMIT frameActivated(category, slot.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Orvella
