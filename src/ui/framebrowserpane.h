#pragma once

#include "common/runmemory.h"

#include <QList>
#include <QWidget>

#include <atomic>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;

namespace Orvella {

class BackgroundWork;
class CaptionBar;
class FrameLibrary;
class JobHost;

// The frame browser pane (Picture4): a category list and a scrolling strip
// of the category's frames, each its preview picture with its name under it.
// A preview is drawn once, beside the frame as "preview.bmp", off the
// user-interface thread by the window's background work (`work`, given, so
// closing the window stops it); each appears as it is ready, and a frame that
// cannot be drawn is told through the host once for as long as the pane lives. The current frame's
// name is highlighted while its category is shown. A click chooses a frame,
// a double click asks for a thumbnail with it. From the keyboard the strip is
// a list: the arrow keys, Home and End move a focus mark over the previews,
// Space chooses the marked frame and Enter makes the thumbnail with it; a
// screen reader meets a list of items named after their frames, the chosen
// one selected (framebrowseraccess.h). Slots are made on first need and
// kept. Used on the user-interface thread only.
class FrameBrowserPane : public QWidget
{
    Q_OBJECT

public:
    explicit FrameBrowserPane(BackgroundWork &work, QWidget *parent = nullptr);

    // The library to show (owned by the window) and where messages about
    // frames go. Fills the category list and shows the library's shown
    // category.
    void setLibrary(FrameLibrary *library, const QString &programFolder, JobHost *host);

    // Shows category `index` of the category list (FillFrameBrowser).
    void FillFrameBrowser(int index);
    void LayoutFrameBrowser();
    // Marks the library's current frame when its category is shown.
    void showHighlight();

    int shownCategory() const;
    int slotCount() const { return int(m_slots.size()); }
    int shownSlots() const { return m_lastSlot + 1; }
    QLabel *slotPicture(int n) const;
    QLabel *slotName(int n) const;
    QFrame *highlight() const { return m_highlight; }
    // The scrolling strip that takes the keyboard (Picture5), its marked
    // slot (-1 when none is shown) and the slot of the chosen frame (-1 when
    // it is in another category).
    QWidget *frameList() const;
    int focusedSlot() const { return m_focusedSlot; }
    int chosenSlot() const;
    QWidget *focusMark() const { return m_focusMark; }
    // What a click and a double click on slot `n` do.
    void chooseSlot(int n);
    void activateSlot(int n);
    int stripHeight() const;
    // True once every preview of the shown category is on screen.
    bool previewsReady() const { return m_pendingPreviews == 0; }

Q_SIGNALS:
    void closeClicked();
    void frameClicked(int category, int position);
    void frameActivated(int category, int position);
    void previewsDone();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Slot
    {
        QLabel *picture;
        QLabel *name;
    };
    void ensureSlot(int n);
    void requestPreview(int n, const QString &folder);
    void setPreview(int n, const QImage &image);
    bool handleKey(int key);
    void markSlot(int n);
    void showFocusMark();
    int slotInNextRow(int n, int direction) const;

    BackgroundWork &m_work;
    CaptionBar *m_caption;
    QLabel *m_categoryCaption; // Label3
    QComboBox *m_categories; // Combo1
    QScrollArea *m_viewport; // Picture5 with VScroll1
    QWidget *m_strip; // Picture7
    QFrame *m_highlight; // Shape1
    QWidget *m_focusMark;
    int m_focusedSlot = -1;
    QList<Slot> m_slots;
    int m_lastSlot = -1;
    FrameLibrary *m_library = nullptr;
    QString m_programFolder;
    JobHost *m_host = nullptr;
    // Frames already looked at and reported, for as long as the pane lives;
    // shared with the preview workers.
    std::shared_ptr<RunMemory> m_run = std::make_shared<RunMemory>();
    // Previews of an earlier fill are neither drawn nor shown.
    std::shared_ptr<std::atomic<quint64>> m_fill = std::make_shared<std::atomic<quint64>>(0);
    int m_pendingPreviews = 0;
};

} // namespace Orvella
