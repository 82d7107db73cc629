/*
 * Keeps long file names readable in a list by capping the width of an entry, shortening its text
 * in the middle and giving the full name in a tool tip. The folder comes from a callback asked at
 * each tool tip, so the delegate follows a list that changes folder.
 */
#include "ui/filenamedelegate.h"

#include "common/paths.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QListView>
#include <QLocale>
#include <QToolTip>

namespace Orvella {

FileNameDelegate::FileNameDelegate(QListView *list, std::function<QString()> folder)
    : QStyledItemDelegate(list)
    , m_list(list)
    , m_folder(std::move(folder))
{
    list->setTextElideMode(Qt::ElideMiddle);
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QSize FileNameDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // As wide as the list at most: the style then shortens the name.
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    // A viewport of 200 with a spacing of 4 leaves 192: a hint of 300 becomes 192, one of 120
    // stays. Without room the natural width is kept.
    const int room = m_list->viewport()->width() - 2 * m_list->spacing();
    if (room > 0)
        hint.setWidth(std::min(hint.width(), room));
    return hint;
}

void FileNameDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideMiddle;
}

QString FileNameDelegate::toolTip(const QString &name) const
{
    const QFileInfo file(joinPath(m_folder(), name));
    if (!file.exists())
        return name;
    // Both arguments go into one arg() call, so a "%2" inside a file name is not replaced. SI
    // units count in thousands: 1500000 bytes read as 1.5 MB.
    return tr("%1\n%2").arg(
        name, QLocale().formattedDataSize(file.size(), 1, QLocale::DataSizeSIFormat));
}

bool FileNameDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Looked up when asked, so a long listing costs no extra file reads.
    QToolTip::showText(event->globalPos(), toolTip(index.data().toString()), view);
    return true;
}

} // namespace Orvella
