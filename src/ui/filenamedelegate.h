#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QFontMetrics;
class QListView;

namespace Orvella {

// The name as it fits `width` pixels: whole when it fits; a camera's or
// phone's name ("IMG_20240812_153012.jpg") first loses its letters before
// the date ("…20240812_153012.jpg"), since the date and number tell its
// photos apart; what still does not fit loses the end of its number, the
// date and the extension kept. Other names are shortened in the middle.
QString shortenedFileName(const QString &name, const QFontMetrics &metrics, int width);

// Draws a list of file names so that every name can be read whole: an entry
// is never wider than the list, a long name is shortened so its extension
// stays in view (see shortenedFileName), and the tool tip of an entry gives
// the full name and the file's size. `folder` says where the listed files are. The list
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
