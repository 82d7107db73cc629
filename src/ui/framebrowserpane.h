#pragma once

#include <QWidget>

namespace Orvella {

class CaptionBar;

// The frame browser pane (Picture4): its caption bar with the close button.
// The browsing of frames inside it comes with the frames work.
class FrameBrowserPane : public QWidget
{
    Q_OBJECT

public:
    explicit FrameBrowserPane(QWidget *parent = nullptr);

Q_SIGNALS:
    void closeClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CaptionBar *m_caption;
};

} // namespace Orvella
