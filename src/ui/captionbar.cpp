/*
 * Places its two children by hand, with no layout: the title is put in its spot once, and the
 * close button is moved to the right edge at each resize. The cross is painted in a palette
 * colour, so a palette change has to build the icon again. A click is only passed on as
 * closeClicked.
 */
#include "ui/captionbar.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace Orvella {

namespace {

// The close glyph in the caption's text colour, drawn for each pixel density.
QIcon crossIcon(const QColor &colour)
{
    QIcon icon;
    for (const qreal density : { 1.0, 1.5, 2.0, 3.0 }) {
        // Density 2 gives 18 by 18 real pixels, yet the lines below still use 0 to 9.
        QPixmap pixmap(QSize(9, 9) * density);
        pixmap.setDevicePixelRatio(density);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour, 1.6));
        p.drawLine(QPointF(1.5, 1.5), QPointF(7.5, 7.5));
        p.drawLine(QPointF(7.5, 1.5), QPointF(1.5, 7.5));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

CaptionBar::CaptionBar(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_close(new QToolButton(this))
{
    setFixedHeight(17);
    setAutoFillBackground(true);
    // The palette's selection colours, whatever palette is in force.
    setBackgroundRole(QPalette::Highlight);
    m_title->setForegroundRole(QPalette::HighlightedText);
    m_title->move(4, 1);
    QFont font = m_title->font();
    font.setBold(true);
    m_title->setFont(font);
    // No layout sizes the label, so it must be fitted after the font turns bold.
    m_title->adjustSize();
    m_close->setFixedSize(13, 13);
    m_close->setIcon(crossIcon(palette().color(QPalette::HighlightedText)));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close"));
    // An icon-only button is nameless to a screen reader without this.
    m_close->setAccessibleName(tr("Close %1").arg(m_title->text()));
    connect(m_close, &QToolButton::clicked, this, &CaptionBar::closeClicked);
}

void CaptionBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        m_close->setIcon(crossIcon(palette().color(QPalette::HighlightedText)));
}

void CaptionBar::resizeEvent(QResizeEvent *)
{
    // 13 for the button and 2 for the margin; 2 + 13 + 2 also fills the height of 17.
    m_close->move(width() - 15, 2);
}

} // namespace Orvella
