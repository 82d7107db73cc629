#include "ui/framebrowserpane.h"

#include "ui/captionbar.h"

namespace Orvella {

FrameBrowserPane::FrameBrowserPane(QWidget *parent)
    : QWidget(parent)
    , m_caption(new CaptionBar(tr("Frame Browser"), this))
{
    setToolTip(tr("Frame browser"));
    connect(m_caption, &CaptionBar::closeClicked, this, &FrameBrowserPane::closeClicked);
}

void FrameBrowserPane::resizeEvent(QResizeEvent *)
{
    m_caption->setGeometry(0, 2, width(), 17);
}

} // namespace Orvella
