#include "ui/captionbar.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace Orvella {

namespace {

QIcon crossIcon(const QColor &colour)
{
    QPixmap pixmap(9, 9);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.6));
    p.drawLine(QPointF(1.5, 1.5), QPointF(7.5, 7.5));
    p.drawLine(QPointF(7.5, 1.5), QPointF(1.5, 7.5));
    return QIcon(pixmap);
}

} // namespace

CaptionBar::CaptionBar(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_close(new QToolButton(this))
{
    setFixedHeight(17);
    setAutoFillBackground(true);
    QPalette bar = palette();
    bar.setColor(QPalette::Window, bar.color(QPalette::Highlight));
    bar.setColor(QPalette::WindowText, bar.color(QPalette::HighlightedText));
    setPalette(bar);
    m_title->move(4, 1);
    QFont font = m_title->font();
    font.setBold(true);
    m_title->setFont(font);
    m_title->adjustSize();
    m_close->setFixedSize(13, 13);
    m_close->setIcon(crossIcon(bar.color(QPalette::HighlightedText)));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close"));
    // An icon-only button is nameless to a screen reader without this.
    m_close->setAccessibleName(tr("Close %1").arg(m_title->text()));
    connect(m_close, &QToolButton::clicked, this, &CaptionBar::closeClicked);
}

void CaptionBar::resizeEvent(QResizeEvent *)
{
    m_close->move(width() - 15, 2);
}

} // namespace Orvella
