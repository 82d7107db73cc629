#pragma once

#include <QWidget>

namespace Orvella {

// A splitter between a browser pane and the work space (FraDragT, fraDragV):
// 4 pixels wide with a raised relief, dragged with the mouse. It only reports
// where the pointer is inside it and where the drag began; the pane row works
// out the new width. Used on the user-interface thread.
class PaneSplitter : public QWidget
{
    Q_OBJECT

public:
    explicit PaneSplitter(QWidget *parent = nullptr);

    // Where the current drag began inside the splitter; -1 at rest.
    int dragStart() const { return m_dragStart; }

Q_SIGNALS:
    void dragged(int x, int dragStart);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_dragStart = -1;
    int m_lastX = 0; // a move to the same place is not handled again
};

} // namespace Orvella
