#pragma once

#include <QLineEdit>

class QStringListModel;

namespace Orvella {

// The location field above the image browser's lists (accessible name
// "Location"): it shows the path of the shown folder; a path typed or pasted
// into it and Enter asks to go there (pathEntered), and the owner decides
// whether it can. While a path is typed, the subfolders of the folder typed
// so far are offered for completion (hidden ones once a name begins with a
// dot). Escape closes the offered folders first, then puts the shown
// folder's path back. Drops go to the window,
// not into the text. Used on the user-interface thread only.
class LocationField : public QLineEdit
{
    Q_OBJECT

public:
    explicit LocationField(QWidget *parent = nullptr);

    // The folder now shown (ending in '/' or not); also the base of a
    // relative path typed here.
    void showFolder(const QString &folder);
    QString folder() const { return m_folder; }

    // Puts the cursor in the field with its text selected, ready to type over.
    void focusForTyping();

Q_SIGNALS:
    void pathEntered(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void offerFolders(const QString &text);

    QStringListModel *m_folders;
    QString m_folder; // ends with '/'
    QString m_offered; // the typed folder whose subfolders are offered, as a key
};

} // namespace Orvella
