#include "ui/workspace.h"

#include "imaging/workingpictures.h"
#include "ui/panelayout.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include <cmath>

namespace Orvella {

WorkSpace::WorkSpace(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new QWidget)
    , m_picture(new QLabel(m_canvas))
    , m_note(new QLabel(m_canvas))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Work space"));
    setAccessibleDescription(tr("The thumbnail; arrow and page keys scroll a large one"));
    QPalette grey = palette();
    grey.setColor(QPalette::Window,
        QColor(redOf(WorkspaceColour), greenOf(WorkspaceColour), blueOf(WorkspaceColour)));
    setPalette(grey);
    setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    m_canvas->setAutoFillBackground(true);
    setWidget(m_canvas);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setToolTip(tr("Thumbnail"));
    // A picture has no text of its own for a screen reader to say.
    m_picture->setAccessibleName(tr("Thumbnail"));
    m_picture->setAccessibleDescription(tr("No picture yet"));
    m_picture->resize(0, 0);
    m_picture->installEventFilter(this);
    m_note->setObjectName(QStringLiteral("WorkSpaceNote"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->hide();
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
}

bool WorkSpace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress)
        Q_EMIT pictureClicked();
    return QScrollArea::eventFilter(watched, event);
}

void WorkSpace::showPicture(const QImage &image)
{
    showNote({});
    m_image = image;
    // One pixel of the picture on one pixel of the screen.
    const qreal density = devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(density);
    m_picture->setPixmap(pixmap);
    m_picture->resize(
        int(std::ceil(image.width() / density)), int(std::ceil(image.height() / density)));
    m_picture->setAccessibleDescription(image.isNull()
            ? tr("No picture yet")
            : tr("%1 × %2 pixels").arg(image.width()).arg(image.height()));
    centrePicture();
}

void WorkSpace::showNote(const QString &text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
    // A screen reader hears it as what the work space holds.
    setAccessibleDescription(
        text.isEmpty() ? tr("The thumbnail; arrow and page keys scroll a large one") : text);
    centrePicture();
}

QString WorkSpace::note() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

QPixmap WorkSpace::shownPixmap() const
{
    return m_picture->pixmap();
}

void WorkSpace::setPictureVisible(bool visible)
{
    m_picture->setVisible(visible);
}

bool WorkSpace::pictureVisible() const
{
    return m_picture->isVisible();
}

QRect WorkSpace::pictureGeometry() const
{
    return QRect(m_picture->mapTo(this, QPoint(0, 0)), m_picture->size());
}

void WorkSpace::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    centrePicture();
}

void WorkSpace::centrePicture()
{
    // Centred in the work space while it fits; otherwise from the top left,
    // with scroll bars for the rest.
    const QSize picture = m_picture->size();
    const QRect centred = centredIn(rect(), picture);
    const QPoint inset = viewport()->mapTo(this, QPoint(0, 0));
    const QSize room = maximumViewportSize();
    const bool wide = picture.width() > room.width();
    const bool tall = picture.height() > room.height();
    // A scroll bar for one side takes room from the other.
    const int barWidth = tall ? verticalScrollBar()->sizeHint().width() : 0;
    const int barHeight = wide ? horizontalScrollBar()->sizeHint().height() : 0;
    const QSize canvas(std::max(picture.width(), room.width() - barWidth),
        std::max(picture.height(), room.height() - barHeight));
    m_canvas->resize(canvas);
    // While nothing scrolls, centred as the layout rules say (in the outer
    // size); across a scrolling picture, centred in the room beside the bar.
    const int x = wide ? 0
        : tall         ? (canvas.width() - picture.width()) / 2
                       : centred.x() - inset.x();
    const int y = tall ? 0
        : wide         ? (canvas.height() - picture.height()) / 2
                       : centred.y() - inset.y();
    m_picture->move(x, y);
    if (!m_note->isHidden()) {
        const int margin = 16;
        const int width = std::max(1, canvas.width() - 2 * margin);
        const int height = m_note->heightForWidth(width);
        m_note->setGeometry(margin, std::max(0, (canvas.height() - height) / 2), width, height);
    }
}

} // namespace Orvella
