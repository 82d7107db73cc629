#pragma once

#include "ui/dialogs/effectdialog.h"

class QLineEdit;
class QListWidget;

namespace Orvella {

class FolderList;
class PlacesBox;

// "Patterned Border Settings": contrast, edge depth, edge-only, and the
// pattern file chosen from a place, a folder and its image files or typed.
// OK stores nothing while the named file does not exist.
class frmPatSet : public EffectDialog
{
    Q_OBJECT

public:
    frmPatSet(Settings &settings, const QString &curFile, const QString &programFolder,
        BackgroundWork &work, QWidget *parent = nullptr);

    QString chosenFile() const; // folder + typed name
    QLineEdit *fileName() const { return m_fileName; }
    QListWidget *fileList() const { return m_files; }
    // Shows a folder of the chooser; false when it cannot be listed.
    bool showFolder(const QString &folder);

protected:
    void storeInto(Settings &settings) const override;
    void resetExtras() override;
    bool accepting() override;

private:
    void placeChosen(const QString &place, const QString &name);

    QLineEdit *m_fileName; // Text1
    QListWidget *m_files; // File1
    PlacesBox *m_places; // Drive1
    FolderList *m_folders; // Dir1
    QString m_folder; // ends with '/'
};

} // namespace Orvella
