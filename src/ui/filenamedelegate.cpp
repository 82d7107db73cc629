#include "ui/filenamedelegate.h"

#include "common/paths.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QListView>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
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

QString shortenedFileName(const QString &name, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    // A prefix of letters and marks before a run of at least six digits.
    static const QRegularExpression dated(QStringLiteral("^[^0-9]{1,12}(?=[0-9]{6})"));
    const QRegularExpressionMatch prefix = dated.match(name);
    const QString ellipsis(QChar(0x2026));
    if (!prefix.hasMatch())
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    const QString dateOn = name.mid(prefix.capturedLength());
    if (metrics.horizontalAdvance(ellipsis + dateOn) <= width)
        return ellipsis + dateOn;
    // Still too long: the date stays, then its end goes, the extension kept.
    const qsizetype dot = dateOn.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? dateOn.mid(dot) : QString();
    const int stemRoom
        = width - metrics.horizontalAdvance(ellipsis) - metrics.horizontalAdvance(extension);
    return ellipsis
        + metrics.elidedText(
            dateOn.left(dateOn.size() - extension.size()), Qt::ElideRight, stemRoom)
        + extension;
}

void FileNameDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideMiddle;
    // The room the style leaves for the text beside its margins.
    const QStyle *style = m_list->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, option, m_list) + 1;
    const int room = option->rect.width() - 2 * margin;
    if (room > 0)
        option->text = shortenedFileName(option->text, option->fontMetrics, room);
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
