#pragma once

#include <QRect>

namespace Orvella {

// The row of panes below the tool bars, from left to right: the frame
// browser, the left splitter, the work space, the right splitter and the
// image browser. Pure geometry, in pixels of the row's client area, so the
// rules can be checked without a window:
//  - the frame browser stands at the left edge, its splitter one pixel past it;
//  - the image browser is anchored to the right edge, its splitter 5 pixels
//    before it;
//  - the work space takes what is left: from the left splitter + 6 (or 1 when
//    the frame browser is hidden) to the right edge - 1, less the image
//    browser and its gap when that is shown.
struct PaneLayoutInput
{
    int scaleWidth = 0; // the client area's width
    int paneTop = 0; // top of panes and splitters
    int paneHeight = 0; // height of panes and splitters
    int workSpaceHeight = 0;
    int frameBrowserWidth = 0;
    int imageBrowserWidth = 0;
    bool frameBrowserShown = true;
    bool imageBrowserShown = true;
};

struct PaneGeometry
{
    QRect frameBrowser;
    QRect leftSplitter;
    QRect workSpace;
    QRect rightSplitter;
    QRect imageBrowser;
};

constexpr int SplitterWidth = 4;

PaneGeometry ArrangePanes(const PaneLayoutInput &in);

// The widths a splitter drag gives: `x` is the pointer inside the splitter,
// `dragStart` where it was pressed. Either may come out negative; the caller
// keeps the last valid width then.
int frameBrowserWidthAfterDrag(int leftSplitterLeft, int x, int dragStart);
int imageBrowserWidthAfterDrag(int scaleWidth, int rightSplitterLeft, int x, int dragStart);

// The widest a drag may make a browser: both splitters stay in the row, in
// their order, with at least MinimumWorkSpaceWidth pixels of work space
// between them, so no splitter can be dragged out of reach. Never below 0.
constexpr int MinimumWorkSpaceWidth = 24;
int maximumFrameBrowserWidth(const PaneLayoutInput &in);
int maximumImageBrowserWidth(const PaneLayoutInput &in);

// Where a picture of `picture` size stands, centred in the work space (it may
// stand out on any side when larger).
QRect centredIn(const QRect &workSpace, QSize picture);

} // namespace Orvella
