#include "ui/panerow.h"

#include "ui/framebrowserpane.h"
#include "ui/imagebrowser.h"
#include "ui/panesplitter.h"
#include "ui/workspace.h"

namespace Orvella {

PaneRow::PaneRow(FrameBrowserPane *frameBrowser, WorkSpace *workSpace, ImageBrowser *imageBrowser,
    QWidget *parent)
    : QWidget(parent)
    , m_frameBrowser(frameBrowser)
    , m_workSpace(workSpace)
    , m_imageBrowser(imageBrowser)
    , m_leftSplitter(new PaneSplitter(this))
    , m_rightSplitter(new PaneSplitter(this))
{
    m_leftSplitter->setObjectName(QStringLiteral("FraDragT"));
    m_rightSplitter->setObjectName(QStringLiteral("fraDragV"));
    for (QWidget *pane : { static_cast<QWidget *>(frameBrowser), static_cast<QWidget *>(workSpace),
             static_cast<QWidget *>(imageBrowser) })
        pane->setParent(this);
    // Over the panes, so a pane that runs under a splitter never hides it.
    m_leftSplitter->raise();
    m_rightSplitter->raise();
    connect(m_leftSplitter, &PaneSplitter::dragged, this, &PaneRow::leftDragged);
    connect(m_rightSplitter, &PaneSplitter::dragged, this, &PaneRow::rightDragged);
}

void PaneRow::setPaneWidths(int frameBrowserWidth, int imageBrowserWidth)
{
    // A width the window cannot take (below zero) keeps the one there is.
    if (frameBrowserWidth >= 0)
        m_frameBrowserWidth = frameBrowserWidth;
    if (imageBrowserWidth >= 0)
        m_imageBrowserWidth = imageBrowserWidth;
    ArrangePanes();
}

void PaneRow::setFrameBrowserShown(bool shown)
{
    m_frameBrowserShown = shown;
    m_frameBrowser->setVisible(shown);
    m_leftSplitter->setVisible(shown);
    ArrangePanes();
}

void PaneRow::setImageBrowserShown(bool shown)
{
    m_imageBrowserShown = shown;
    m_imageBrowser->setVisible(shown);
    m_rightSplitter->setVisible(shown);
    ArrangePanes();
}

PaneLayoutInput PaneRow::layoutInput() const
{
    PaneLayoutInput in;
    in.scaleWidth = width();
    in.paneTop = PaneTop;
    in.paneHeight = std::max(0, height() - PaneTop);
    in.workSpaceHeight = in.paneHeight;
    in.frameBrowserWidth = m_frameBrowserWidth;
    in.imageBrowserWidth = m_imageBrowserWidth;
    in.frameBrowserShown = m_frameBrowserShown;
    in.imageBrowserShown = m_imageBrowserShown;
    return in;
}

void PaneRow::ArrangePanes()
{
    m_geometry = Orvella::ArrangePanes(layoutInput());
    m_frameBrowser->setGeometry(m_geometry.frameBrowser);
    m_leftSplitter->setGeometry(m_geometry.leftSplitter);
    m_imageBrowser->setGeometry(m_geometry.imageBrowser);
    m_rightSplitter->setGeometry(m_geometry.rightSplitter);
    // A work space that would be narrower than nothing keeps its last layout.
    if (m_geometry.workSpace.width() >= 0)
        m_workSpace->setGeometry(m_geometry.workSpace);
}

void PaneRow::resizeEvent(QResizeEvent *)
{
    ArrangePanes();
}

// A width below zero is skipped (the drag goes on); one that would push a
// splitter out of reach stops at the widest allowed.
void PaneRow::leftDragged(int x, int dragStart)
{
    const int wanted = frameBrowserWidthAfterDrag(m_leftSplitter->x(), x, dragStart);
    setPaneWidths(wanted < 0 ? -1 : std::min(wanted, maximumFrameBrowserWidth(layoutInput())), -1);
}

void PaneRow::rightDragged(int x, int dragStart)
{
    const int wanted = imageBrowserWidthAfterDrag(width(), m_rightSplitter->x(), x, dragStart);
    setPaneWidths(-1, wanted < 0 ? -1 : std::min(wanted, maximumImageBrowserWidth(layoutInput())));
}

} // namespace Orvella
