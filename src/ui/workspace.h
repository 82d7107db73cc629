#pragma once

#include <QImage>
#include <QScrollArea>

class QLabel;

namespace Orvella {

// The work space (picWorkSp): a sunken area in the work-space grey with the
// working picture (Picture1) centred in it. A picture larger than the area
// is never cut off: it starts at the top left and the area scrolls (scroll
// bars, arrow and page keys once it has the focus). The picture is shown at
// its true pixel size on every screen: on a high-density screen it is not
// blown up. Shows what it is given; it never makes a picture itself.
class WorkSpace : public QScrollArea
{
    Q_OBJECT

public:
    explicit WorkSpace(QWidget *parent = nullptr);

    // Shows the picture; any note goes.
    void showPicture(const QImage &image);
    // A line in place of the picture (why there is none), in the middle of
    // the work space, where the eye lands; empty takes it away.
    void showNote(const QString &text);
    QString note() const;
    void setPictureVisible(bool visible);
    bool pictureVisible() const;
    // Where the picture stands, in the work space's coordinates.
    QRect pictureGeometry() const;
    // The picture as shown (its pixels at the screen's pixel density).
    QPixmap shownPixmap() const;

Q_SIGNALS:
    // The working picture was clicked (it is then copied).
    void pictureClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centrePicture();

    QWidget *m_canvas;
    QLabel *m_picture;
    QLabel *m_note;
    QImage m_image;
};

} // namespace Orvella
