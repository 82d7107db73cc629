#include "ui/workspace.h"

#include "imaging/workingpictures.h"
#include "ui/panelayout.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace Orvella {

WorkSpace::WorkSpace(QWidget *parent)
    : QFrame(parent)
    , m_picture(new QLabel(this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window,
        QColor(redOf(WorkspaceColour), greenOf(WorkspaceColour), blueOf(WorkspaceColour)));
    setPalette(grey);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setToolTip(tr("Thumbnail"));
    m_picture->resize(0, 0);
    m_picture->installEventFilter(this);
}

bool WorkSpace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress)
        Q_EMIT pictureClicked();
    return QFrame::eventFilter(watched, event);
}

void WorkSpace::showPicture(const QImage &image)
{
    m_picture->setPixmap(QPixmap::fromImage(image));
    m_picture->resize(image.size());
    centrePicture();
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
    return m_picture->geometry();
}

void WorkSpace::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    centrePicture();
}

void WorkSpace::centrePicture()
{
    m_picture->setGeometry(centredIn(rect(), m_picture->size()));
}

} // namespace Orvella
