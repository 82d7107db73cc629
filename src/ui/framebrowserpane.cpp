/*
 * Shows one category of frames as a strip of previews and lets the mouse, keyboard or a screen
 * reader choose among them. FillFrameBrowser gives every frame a slot with a grey square and asks
 * background work for its picture; each result comes back through setPreview, which lays the strip
 * out again. The fill number in m_fill ties a result to the fill that asked for it, so late ones
 * are dropped. Layout must come before the highlight and focus mark, as both take their geometry
 * from the placed labels. Choosing a frame only emits signals; the library's current frame is read
 * back in showHighlight.
 */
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
#include "ui/framebrowseraccess.h"
#include "ui/frameslotlayout.h"
#include "ui/windowaccess.h"

#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

namespace Orvella {

namespace {

constexpr int SlotRole = Qt::UserRole;

// What a preview worker hands back: the picture, or why there is none.
struct PreviewOutcome
{
    // Null when there is a problem, and also when the preview file was found but could not be
    // loaded; in that second case `problem` stays empty.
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
    // A failed load is not reported as a problem, so the slot simply keeps its grey square.
    return { picture && !picture->isEmpty() ? picture->fullSizeImage() : QImage(), std::nullopt };
}

// The keyboard's place in the strip: a ring in the selection colour around
// the marked preview and its name, drawn over them and let through by the
// mouse.
class FocusMark : public QWidget
{
public:
    explicit FocusMark(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The pen is 2 pixels wide and centred on its path, so insetting by 1 keeps the whole ring
        // inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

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
    , m_focusMark(new FocusMark(m_strip))
{
    installFrameBrowserAccess();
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
    // The strip was made without a parent; setWidget hands it to the scroll area, which then owns
    // it together with the labels and marks on it.
    m_viewport->setWidget(m_strip);
    m_highlight->setObjectName(QStringLiteral("Shape1"));
    m_highlight->setAutoFillBackground(true);
    m_highlight->setBackgroundRole(QPalette::Highlight);
    m_highlight->hide();
    m_focusMark->setObjectName(QStringLiteral("FocusMark"));
    m_focusMark->hide();
    m_viewport->setFocusPolicy(Qt::StrongFocus);
    // The filter sees keys before the scroll area does, which would otherwise use the arrows for
    // scrolling.
    m_viewport->installEventFilter(this);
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
    // Clearing and refilling the box would emit currentIndexChanged and start fills on the way;
    // with signals held back, the call at the end does one fill.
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

QWidget *FrameBrowserPane::frameList() const
{
    return m_viewport;
}

int FrameBrowserPane::chosenSlot() const
{
    // CurCat counts categories from 1 and the box from 0, so category 3 is shown when the box
    // stands at index 2.
    if (!m_library || m_categories->currentIndex() != m_library->CurCat() - 1)
        return -1;
    const int current = m_library->CurFrame();
    return current >= 0 && current <= m_lastSlot ? current : -1;
}

// Moves the mark and reports the frame; it does not change the library itself. Numbers past the
// shown slots are ignored, which covers hidden labels left from a longer category.
void FrameBrowserPane::chooseSlot(int n)
{
    if (!m_library || n < 0 || n > m_lastSlot)
        return;
    markSlot(n);
    // The category goes out counted from 1, the position from 0.
    Q_EMIT frameClicked(m_categories->currentIndex() + 1, n);
}

void FrameBrowserPane::activateSlot(int n)
{
    if (!m_library || n < 0 || n > m_lastSlot)
        return;
    markSlot(n);
    Q_EMIT frameActivated(m_categories->currentIndex() + 1, n);
}

int FrameBrowserPane::stripHeight() const
{
    return m_strip->height();
}

void FrameBrowserPane::ensureSlot(int n)
{
    // Slots are only appended, so a label's "slot" property stays equal to its index in m_slots.
    while (m_slots.size() <= n) {
        const int number = int(m_slots.size());
        // Marked as a slot before it joins the strip, so that a screen reader
        // asking at once already meets it as an item of the list.
        auto *picture = new QLabel;
        picture->setProperty("slot", number);
        picture->setParent(m_strip);
        picture->setToolTip(tr("Click to select"));
        picture->setAccessibleDescription(tr("Frame preview: a click or Space chooses it, a "
                                             "double click or Enter makes the thumbnail with it"));
        picture->installEventFilter(this);
        picture->setCursor(Qt::PointingHandCursor);
        auto *name = new QLabel(m_strip);
        name->setForegroundRole(QPalette::ButtonText);
        picture->hide();
        name->hide();
        m_slots.append(Slot { picture, name });
    }
}

// Rebuilds the strip for one category: hides the old slots, makes earlier preview requests stale,
// fills a slot for each frame name, then places the keyboard mark and lays out. It is reached from
// the category box's signal and from setLibrary, and does nothing before a library is set.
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
    // Raising the number makes results still under way stale. They return before touching
    // m_pendingPreviews, which is why that count can start again from 0.
    ++*m_fill;
    m_pendingPreviews = 0;
    // No category listed (none found, or a scan that ended early): an
    // empty strip, and nothing looked at.
    if (index < 0 || index >= m_categories->count()) {
        m_lastSlot = -1;
        m_focusedSlot = -1;
        LayoutFrameBrowser();
        Q_EMIT previewsDone();
        return;
    }
    if (m_categories->currentIndex() != index) {
        // Without the blocker, setting the index would call this method again through the box's
        // signal.
        const QSignalBlocker quiet(m_categories);
        m_categories->setCurrentIndex(index);
    }
    m_library->setShownCategory(index);
    const QString categoryFolder
        = joinPath(FrameLibrary::libraryFolder(m_programFolder), m_categories->itemText(index));
    int n = 0;
    for (;; ++n) {
        // Categories count from 1 and frames from 0 here; the first empty name ends the category.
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
    // Has to be set before chosenSlot is asked, since that compares the current frame with the
    // last slot. For a category without frames it becomes -1.
    m_lastSlot = n - 1;
    // The keyboard starts at the chosen frame, or at the first.
    const int chosen = chosenSlot();
    m_focusedSlot = chosen >= 0 ? chosen : (m_lastSlot >= 0 ? 0 : -1);
    LayoutFrameBrowser();
    // With no frames there is no preview callback to send the signal, so it is sent here.
    if (m_pendingPreviews == 0)
        Q_EMIT previewsDone();
}

// Counts the request, draws or loads the preview on a worker, and takes the outcome back in the
// second function. `folder` is the frame's own folder and also serves as the key for telling a
// problem once.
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
            // A stale result must not lower the count, which by now belongs to a newer fill, nor
            // put its picture in a slot that may hold another frame.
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
            // Lowered for failures too, otherwise one frame that cannot be drawn would keep
            // previewsDone from being sent.
            if (--m_pendingPreviews == 0)
                Q_EMIT previewsDone();
        });
}

void FrameBrowserPane::setPreview(int n, const QImage &image)
{
    // At its true pixel size, as the work space shows the thumbnail: sharp on
    // a high-density screen, and the frame at the scale it will have there.
    QPixmap pixmap = QPixmap::fromImage(image);
    // The label's size follows from the ratio: at 2, an image 128 pixels wide takes 64 units of
    // layout.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_slots[n].picture->setPixmap(pixmap);
    m_slots[n].picture->adjustSize();
    LayoutFrameBrowser();
}

void FrameBrowserPane::LayoutFrameBrowser()
{
    // The vertical scroll bar is always on, so this width does not change with the height of the
    // strip.
    const int available = m_viewport->viewport()->width();
    QList<QSize> pictures;
    // A name wider than its picture (a small preview on a dense screen)
    // widens its slot, so it never runs under the next picture.
    for (int i = 0; i <= m_lastSlot; ++i) {
        const QSize picture = m_slots[i].picture->size();
        // The name stands 2 pixels in from its picture, hence the 2 added: a picture 32 wide with
        // a name 50 wide takes a slot of 52.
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
    // Both marks read the positions of the labels, so they come after the moves above.
    showHighlight();
    showFocusMark();
}

// Puts the coloured band behind the current frame's name, or hides it when that frame is not in
// the shown category. It reads the library afresh, so it can be called whenever the current frame
// may have changed.
void FrameBrowserPane::showHighlight()
{
    if (!m_library)
        return;
    // The previously highlighted slot is not remembered, so every shown name gets its plain colour
    // back first.
    for (int i = 0; i <= m_lastSlot; ++i)
        m_slots[i].name->setForegroundRole(QPalette::ButtonText);
    const int current = m_library->CurFrame();
    if (m_categories->currentIndex() != m_library->CurCat() - 1 || current > m_lastSlot
        || current < 0) {
        m_highlight->hide();
        return;
    }
    const Slot &slot = m_slots[current];
    // The band leaves 2 pixels around the name and is at least as wide as the picture. With a
    // picture 32 wide at x 10 and a name 50 by 16 at (12, 80), it is 54 by 20 at (10, 78).
    m_highlight->setGeometry(slot.picture->x(), slot.name->y() - 2,
        std::max(slot.picture->width(), slot.name->width() + 4), slot.name->height() + 4);
    m_highlight->show();
    // Below the labels, or it would cover the name it marks.
    m_highlight->lower();
    slot.name->setForegroundRole(QPalette::HighlightedText);
    QAccessible::State selected;
    selected.selected = true;
    QAccessibleStateChangeEvent event(slot.picture, selected);
    QAccessible::updateAccessibility(&event);
}

// Moves the keyboard's mark, scrolls its slot into view and, if the strip has the focus, tells
// screen readers. The library's choice is left alone.
void FrameBrowserPane::markSlot(int n)
{
    if (n < 0 || n > m_lastSlot)
        return;
    m_focusedSlot = n;
    showFocusMark();
    const QLabel *picture = m_slots[n].picture;
    // The mark is hidden while the strip lacks the focus, and its old geometry would then be of no
    // use; the picture's own place is taken instead.
    const QRect slot = m_focusMark->isVisible() ? m_focusMark->geometry() : picture->geometry();
    // ensureVisible takes a point and margins, so the centre with half the size plus 2 brings the
    // whole slot into view: a mark 70 wide asks for 37 on either side.
    m_viewport->ensureVisible(
        slot.center().x(), slot.center().y(), slot.width() / 2 + 2, slot.height() / 2 + 2);
    if (m_viewport->hasFocus()) {
        QAccessibleEvent event(m_slots[n].picture, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void FrameBrowserPane::showFocusMark()
{
    // A mark without the focus would suggest that keys act on the strip; m_focusedSlot is kept, so
    // the mark returns to the same slot.
    if (!m_viewport->hasFocus() || m_focusedSlot < 0 || m_focusedSlot > m_lastSlot) {
        m_focusMark->hide();
        return;
    }
    // Around the preview and its name, in the 4-pixel gaps between slots.
    const Slot &slot = m_slots[m_focusedSlot];
    const int width = std::max(slot.picture->width(), slot.name->width() + 4);
    const int bottom = slot.name->y() + slot.name->height() + 2;
    // The ring stands 3 pixels outside the slot. A picture 64 by 64 at (4, 4) with a name 50 by 16
    // at y 72 gives width 64 and bottom 90, so the mark is 70 by 92 at (1, 1).
    m_focusMark->setGeometry(
        slot.picture->x() - 3, slot.picture->y() - 3, width + 6, bottom - slot.picture->y() + 6);
    m_focusMark->show();
    // Labels made after the mark are stacked above it, so it is raised each time.
    m_focusMark->raise();
}

// The slot of the row above (direction -1) or below (+1) that stands
// nearest under or over slot `n`; `n` itself when there is no such row.
int FrameBrowserPane::slotInNextRow(int n, int direction) const
{
    const int y = m_slots[n].picture->y();
    const int centre = m_slots[n].picture->geometry().center().x();
    int rowY = -1;
    int best = n;
    // Slots of one row share the same picture y. The walk skips the rest of its own row, takes the
    // first other y as the target row and stops when that row ends.
    for (int i = n + direction; i >= 0 && i <= m_lastSlot; i += direction) {
        const QLabel *picture = m_slots[i].picture;
        if (picture->y() == y)
            continue;
        if (rowY < 0)
            rowY = picture->y();
        if (picture->y() != rowY)
            break;
        // The first slot met in the target row replaces `n`; later ones must be strictly nearer.
        // With slots 0 to 2 and 3 to 5 in rows centred at 40, 110 and 180, Down from slot 1 meets
        // 3 at distance 70, takes 4 at 0 and rejects 5 at 70.
        if (best == n
            || std::abs(picture->geometry().center().x() - centre)
                < std::abs(m_slots[best].picture->geometry().center().x() - centre))
            best = i;
    }
    return best;
}

// Returns true when the key was used; false leaves it to the scroll area's normal handling.
bool FrameBrowserPane::handleKey(int key)
{
    // With no slots the clamp below would have its upper bound under its lower one, which
    // std::clamp does not allow.
    if (m_lastSlot < 0)
        return false;
    const int n = std::clamp(m_focusedSlot, 0, m_lastSlot);
    switch (key) {
    case Qt::Key_Left:
        // Slot numbers run on from row to row, so Left and Right cross row ends and stop only at
        // the first and last slot.
        markSlot(std::max(0, n - 1));
        return true;
    case Qt::Key_Right:
        markSlot(std::min(m_lastSlot, n + 1));
        return true;
    case Qt::Key_Up:
        markSlot(slotInNextRow(n, -1));
        return true;
    case Qt::Key_Down:
        markSlot(slotInNextRow(n, 1));
        return true;
    case Qt::Key_Home:
        markSlot(0);
        return true;
    case Qt::Key_End:
        markSlot(m_lastSlot);
        return true;
    case Qt::Key_Space:
        chooseSlot(n);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activateSlot(n);
        return true;
    default:
        return false;
    }
}

void FrameBrowserPane::resizeEvent(QResizeEvent *)
{
    const int w = width();
    m_caption->setGeometry(0, 2, w, 17);
    m_categoryCaption->setGeometry(0, 24, w, 17);
    m_categories->setGeometry(0, 40, w, m_categories->sizeHint().height());
    const int top = 64;
    // A pane lower than 64 pixels would otherwise give a negative height.
    m_viewport->setGeometry(0, top, w, std::max(0, height() - top));
    LayoutFrameBrowser();
}

// Serves two kinds of watched object: the scroll area, for focus and keys, and the preview labels,
// for the mouse.
bool FrameBrowserPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport) {
        switch (event->type()) {
        case QEvent::FocusIn:
            showFocusMark();
            if (m_focusedSlot >= 0) {
                QAccessibleEvent focus(m_slots[m_focusedSlot].picture, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
            break;
        case QEvent::FocusOut:
            // The strip no longer has the focus by now, so this call hides the mark.
            showFocusMark();
            break;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Keys from the number pad carry KeypadModifier and must still work; with Shift, Ctrl
            // or Alt held the key is not taken here.
            if (key->modifiers() & ~Qt::KeypadModifier)
                break;
            if (handleKey(key->key()))
                return true;
            break;
        }
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    const QVariant slot = watched->property("slot");
    if (slot.isValid() && m_library) {
        if (event->type() == QEvent::MouseButtonPress) {
            chooseSlot(slot.toInt());
            return true;
        }
        // Qt delivers the first press of a double click as an ordinary press, so frameClicked goes
        // out before frameActivated.
        if (event->type() == QEvent::MouseButtonDblClick) {
            activateSlot(slot.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Orvella
