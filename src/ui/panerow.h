#pragma once

#include "ui/panelayout.h"

#include <QWidget>

namespace Orvella {

class FrameBrowserPane;
class ImageBrowser;
class PaneSplitter;
class WorkSpace;

// The row of panes below the tool bars: frame browser, left splitter, work
// space, right splitter, image browser, laid out by ArrangePanes() after
// every change of size, width or visibility. The image browser stays anchored
// to the right edge. Dragging a splitter sets its browser's width. Used on
// the user-interface thread only.
class PaneRow : public QWidget
{
    Q_OBJECT

public:
    PaneRow(FrameBrowserPane *frameBrowser, WorkSpace *workSpace, ImageBrowser *imageBrowser,
        QWidget *parent = nullptr);

    void setPaneWidths(int frameBrowserWidth, int imageBrowserWidth);
    int frameBrowserWidth() const { return m_frameBrowserWidth; }
    int imageBrowserWidth() const { return m_imageBrowserWidth; }

    void setFrameBrowserShown(bool shown);
    void setImageBrowserShown(bool shown);

    void ArrangePanes();
    const PaneGeometry &paneGeometry() const { return m_geometry; }

    PaneSplitter *leftSplitter() const { return m_leftSplitter; }
    PaneSplitter *rightSplitter() const { return m_rightSplitter; }

    static constexpr int PaneTop = 2;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PaneLayoutInput layoutInput() const;
    void leftDragged(int x, int dragStart);
    void rightDragged(int x, int dragStart);

    FrameBrowserPane *m_frameBrowser;
    WorkSpace *m_workSpace;
    ImageBrowser *m_imageBrowser;
    PaneSplitter *m_leftSplitter;
    PaneSplitter *m_rightSplitter;
    int m_frameBrowserWidth = 182;
    int m_imageBrowserWidth = 267;
    bool m_frameBrowserShown = true;
    bool m_imageBrowserShown = true;
    PaneGeometry m_geometry;
};

} // namespace Orvella
