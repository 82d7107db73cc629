#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QListView;

namespace Orvella {

// Draws a list of file names so that every name can be read whole: an entry
// is never wider than the list, a long name is shortened in the middle so its
// extension stays in view, and the tool tip of an entry gives the full name
// and the file's size. `folder` says where the listed files are. The list
// must lay its entries out again on resize (QListView::Adjust), which the
// constructor sets.
class FileNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    FileNameDelegate(QListView *list, std::function<QString()> folder);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

    // The tool tip of the file `name`.
    QString toolTip(const QString &name) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QListView *m_list;
    std::function<QString()> m_folder;
};

} // namespace Orvella
