#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace Orvella {

// The caption bar of a browser pane: its title on a strip in the window
// title colours, and a small close button at the right that hides the pane.
class CaptionBar : public QWidget
{
    Q_OBJECT

public:
    CaptionBar(const QString &title, QWidget *parent = nullptr);

    QToolButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void closeClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_title;
    QToolButton *m_close;
};

} // namespace Orvella
