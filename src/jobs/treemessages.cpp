/*
 * Words the messages about a folder tree being published. Each list message is a fixed
 * introduction ending in a line break, followed by the caller's items, one per line. The items are
 * neither shortened nor checked, so an empty list would leave the introduction standing alone.
 */
#include "jobs/treemessages.h"

namespace Orvella {

namespace {

// Puts "\r" between items only, so no message ends in a line break.
QString lines(const QStringList &items)
{
    return items.join(QLatin1Char('\r'));
}

} // namespace

QString albumsRefusedMessage(const QStringList &reasons)
{
    return QStringLiteral("These albums were not published, and nothing in them was changed:\r")
        + lines(reasons);
}

QString filesLeftAloneMessage(const QStringList &paths)
{
    return QStringLiteral("These files are not the ones the album made there, so they were "
                          "not deleted:\r")
        + lines(paths);
}

QString recordsRefusedMessage(const QStringList &reasons)
{
    return QStringLiteral("These records of what was made could not be used, so their albums "
                          "are made again from scratch:\r")
        + lines(reasons);
}

QString foldersUnreadableMessage(const QStringList &reasons)
{
    return QStringLiteral("These folders could not be read, so their photos are not in the "
                          "album:\r")
        + lines(reasons);
}

QString foldersTooDeepMessage(int depth, const QStringList &folders)
{
    // The depth is filled in before the folders are appended, so a folder name containing "%1"
    // stays as it is.
    return QStringLiteral("These folders are %1 folders deep, as deep as the album goes; the "
                          "folders below them are not published:\r")
               .arg(depth)
        + lines(folders);
}

QString programFolderLeftOutMessage(const QString &folder)
{
    return QStringLiteral("The folder %1 is Orvella's own (its frames and settings): it is left "
                          "out of the album, and nothing is written into it.")
        .arg(folder);
}

} // namespace Orvella
