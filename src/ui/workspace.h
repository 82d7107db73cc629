#pragma once

#include <QFrame>

class QLabel;

namespace Orvella {

// The work space (picWorkSp): a sunken area in the work-space grey with the
// working picture (Picture1) centred in it. Shows what it is given; it never
// makes a picture itself.
class WorkSpace : public QFrame
{
    Q_OBJECT

public:
    explicit WorkSpace(QWidget *parent = nullptr);

    void showPicture(const QImage &image);
    void setPictureVisible(bool visible);
    bool pictureVisible() const;
    QRect pictureGeometry() const;

Q_SIGNALS:
    // The working picture was clicked (it is then copied).
    void pictureClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centrePicture();

    QLabel *m_picture;
};

} // namespace Orvella
