/*
 * Turns a left-button drag on the bar into dragged signals: a press records the start, each move
 * to a new x reports it, and any release ends the drag.
 */
#include "ui/panesplitter.h"

#include <QMouseEvent>
#include <QPainter>

namespace Orvella {

PaneSplitter::PaneSplitter(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::SizeHorCursor);
    setFixedWidth(4);
}

void PaneSplitter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(1, 0, 1, height());
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(2, 0, 2, height());
}

void PaneSplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStart = int(event->position().x());
}

void PaneSplitter::mouseMoveEvent(QMouseEvent *event)
{
    const int x = int(event->position().x());
    // A start below zero means no drag is on. During one, x may go negative.
    if (m_dragStart < 0 || x == m_lastX)
        return;
    m_lastX = x;
    Q_EMIT dragged(x, m_dragStart);
}

void PaneSplitter::mouseReleaseEvent(QMouseEvent *)
{
    m_dragStart = -1;
}

} // namespace Orvella
