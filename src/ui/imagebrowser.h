#pragma once

#include "common/settings.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;

namespace Orvella {

class CaptionBar;
class FolderList;
class LocationField;
class PlacesBox;

// The image browser pane (Picture3): where the user picks a place, a folder
// and an image. Places stand in for drives: the home folder and the mounted
// volumes. The file list shows the folder's *.jpg, *.bmp and *.gif files in
// any letter case; an entry that becomes selected, whether by a click, the
// arrow keys or typing its first letters, becomes the current image
// (imageChosen), and a click on the selected entry loads it again;
// double-clicking one asks for its thumbnail to be made (imageActivated). A
// folder without images keeps the previous current image. Every 5 seconds
// the folder is listed again: new or vanished subfolders are shown, and when
// its images changed the file list is refreshed and the current image chosen
// again (or the first one). A shown folder that can no longer be read is
// reported once (accessFailed) and reported again only after it was readable.
// With the more-formats switch off (read from the settings it is given,
// which outlive it), a folder whose photos are all of the other kinds shows
// a hint in the empty list saying how to include them; any other empty list
// says how to open a folder of photos. The list's accessible description
// carries the hint for screen readers.
// Used on the user-interface thread only.
class ImageBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit ImageBrowser(const Settings &settings, QWidget *parent = nullptr);

    // Shows the folder (a path ending in '/' or not) and chooses its first
    // image, if any, or the image named. False when the folder cannot be
    // listed; the browser then stays where it was.
    bool setFolder(const QString &folder, const QString &image = QString());
    QString folder() const { return m_folder; }
    // The location field above the lists.
    LocationField *location() const { return m_location; }

    // The images of the shown folder, in list order (File1).
    QStringList imageNames() const { return m_images; }
    QString currentFile() const;

    // Puts the keyboard in the list of images (after a path typed into the
    // location field has been opened, as file managers do).
    void focusImageList();

    // Chooses the image of that name in the shown folder, as a click would.
    bool chooseImage(const QString &name);
    // True while the browser itself chooses an image (the first of a folder
    // just shown), not the user nor a caller who named one.
    bool choosingOnItsOwn() const { return m_choosingOnItsOwn; }

    // The folder watch: paused while a job runs, so the lists a job started
    // with stay as they were.
    void setWatching(bool watching);
    // One turn of the folder watch (also after the more-formats switch
    // changed); true when the list of images changed.
    bool checkFolder();
    // Lists the shown folder's subfolders again (a folder a job made); true
    // when they had changed.
    bool refreshFolders();

    // The hint shown in place of an empty list; empty when there is none.
    QString hint() const;

    static constexpr int WatchInterval = 5000;
    // The location field's row above the lists: the field and the gap below it.
    static constexpr int LocationRow = 24;

Q_SIGNALS:
    // Another folder is shown; no image of it is current yet.
    void folderShown(const QString &folder);
    void imageChosen(const QString &folder, const QString &fileName);
    void imageActivated();
    void closeClicked();
    // A place or folder could not be opened; the text is the message.
    void accessFailed(const QString &message);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeChosen(const QString &place);
    void folderRequested(const QString &folder);
    void fileClicked(QListWidgetItem *item);
    void fileSelected(QListWidgetItem *item);
    void showImages(const QStringList &images);
    void updateHint();
    void placeHint();

    CaptionBar *m_caption;
    QLineEdit *m_currentFile; // Text1
    PlacesBox *m_places; // Drive1
    QListWidget *m_files; // File1
    FolderList *m_folders; // Dir1
    LocationField *m_location;
    QTimer *m_watch; // Timer1
    QLabel *m_hint; // over the empty file list
    const Settings &m_settings;
    QString m_folder; // ends with '/'
    bool m_choosingOnItsOwn = false;
    QStringList m_images;
    bool m_toldUnreadable = false; // the watch said the folder cannot be read
    // The entry that was selected when the mouse went down on the list: a
    // click on it loads it again, a click elsewhere selects (and so loads).
    QListWidgetItem *m_selectedBeforePress = nullptr;
};

} // namespace Orvella
