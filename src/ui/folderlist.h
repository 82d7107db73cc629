#pragma once

#include <QComboBox>
#include <QTreeWidget>

#include <functional>

namespace Orvella {

// The folder list (Dir1) of the image browser and the pattern chooser: the
// shown folder's parents above it and its subfolders below, a tree whose
// every level is one folder deeper (a screen reader hears the levels), always
// open. Activating an entry asks for that folder (folderRequested); the owner
// decides whether it can be shown and calls show().
class FolderList : public QTreeWidget
{
    Q_OBJECT

public:
    explicit FolderList(QWidget *parent = nullptr);

    void show(const QString &folder);
    // Lists the shown folder's subfolders again and shows them when they
    // changed (a folder made or removed meanwhile); true when they had.
    bool refresh();

Q_SIGNALS:
    void folderRequested(const QString &folder);

protected:
    // No arrows: every level is always open, so there is nothing to unfold.
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override { }

private:
    QString m_shown;
    QStringList m_subfolders;
};

// A place offered in the place list: a mounted volume.
struct Place
{
    QString root; // its folder
    QString name; // as the list shows it
};

// The mounted volumes that can hold photographs (QStorageInfo), as places.
QList<Place> photoPlaces();

// The place list (Drive1): the home folder and the mounted volumes that can
// hold photographs, standing in for drives. The volumes are listed again
// each time the list opens, so a disk plugged in meanwhile is offered.
class PlacesBox : public QComboBox
{
    Q_OBJECT

public:
    explicit PlacesBox(QWidget *parent = nullptr);

    // Shows the place that holds `folder` (the nearest one), without a signal.
    void showPlaceOf(const QString &folder);
    QString placeAt(int index) const;

    // Where the volumes come from (photoPlaces() unless another is given).
    void setPlaceSource(std::function<QList<Place>()> source);
    // Lists the home folder and the volumes afresh.
    void refreshPlaces();

    void showPopup() override;

Q_SIGNALS:
    // The user chose a place; its folder.
    void placeRequested(const QString &folder, const QString &name);

private:
    std::function<QList<Place>()> m_source;
    QString m_shown; // the folder whose place is shown
};

// The subfolders of a folder that the lists show: not hidden, readable,
// sorted by name without regard to case.
QStringList visibleSubfolders(const QString &folder);

// Why the folder cannot be opened and listed, in the system's words; empty
// when it can.
QString folderProblem(const QString &folder);

} // namespace Orvella
