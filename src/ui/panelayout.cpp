/*
 * Turns pane widths and shown flags into rectangles, keeping no state between calls. The drag
 * functions turn a pointer move into a browser width. The maximum functions call ArrangePanes with
 * that browser at width 0 to find its limit.
 */
#include "ui/panelayout.h"

#include <algorithm>

namespace Orvella {

PaneGeometry ArrangePanes(const PaneLayoutInput &in)
{
    PaneGeometry g;
    g.frameBrowser = QRect(0, in.paneTop, in.frameBrowserWidth, in.paneHeight);
    const int leftSplitterLeft = in.frameBrowserWidth + 1;
    g.leftSplitter = QRect(leftSplitterLeft, in.paneTop, SplitterWidth, in.paneHeight);

    const int imageBrowserLeft = in.scaleWidth - in.imageBrowserWidth;
    g.imageBrowser = QRect(imageBrowserLeft, in.paneTop, in.imageBrowserWidth, in.paneHeight);
    g.rightSplitter = QRect(imageBrowserLeft - 5, in.paneTop, SplitterWidth, in.paneHeight);

    // With scaleWidth 800 and browsers 150 and 200 wide, the work space starts at 157 and is 437
    // wide, one free pixel before the right splitter at 595.
    const int left = in.frameBrowserShown ? leftSplitterLeft + 6 : 1;
    int width = in.scaleWidth - 1 - left;
    if (in.imageBrowserShown)
        width -= in.imageBrowserWidth + 5;
    g.workSpace = QRect(left, in.paneTop, width, in.workSpaceHeight);
    return g;
}

int frameBrowserWidthAfterDrag(int leftSplitterLeft, int x, int dragStart)
{
    return leftSplitterLeft + x - dragStart;
}

int imageBrowserWidthAfterDrag(int scaleWidth, int rightSplitterLeft, int x, int dragStart)
{
    // The right edge is fixed, so moving left (x below dragStart) widens the browser.
    return scaleWidth - (rightSplitterLeft + SplitterWidth) - x + dragStart;
}

int maximumFrameBrowserWidth(const PaneLayoutInput &in)
{
    // The work space's width with the frame browser at width 0.
    PaneLayoutInput none = in;
    none.frameBrowserWidth = 0;
    // Counts the splitter's gap even while the browser is hidden.
    none.frameBrowserShown = true;
    const int room = ArrangePanes(none).workSpace.width();
    return std::max(0, room - MinimumWorkSpaceWidth);
}

int maximumImageBrowserWidth(const PaneLayoutInput &in)
{
    PaneLayoutInput none = in;
    none.imageBrowserWidth = 0;
    none.imageBrowserShown = true;
    const int room = ArrangePanes(none).workSpace.width();
    // Each pixel the browser gains is one the work space loses.
    return std::max(0, room - MinimumWorkSpaceWidth);
}

QRect centredIn(const QRect &workSpace, QSize picture)
{
    // The offset is negative when the picture is larger.
    return QRect(workSpace.left() + (workSpace.width() - picture.width()) / 2,
        workSpace.top() + (workSpace.height() - picture.height()) / 2, picture.width(),
        picture.height());
}

} // namespace Orvella
