#pragma once

#include <QString>
#include <QStringList>

// What publishing a folder tree tells the user about the tree itself: what
// it refused to write into, left alone, or could not look at. Each list
// holds one line per folder or file, already in the user's words where it
// carries a reason (failureText).
namespace Orvella {

// Albums not published, each with the reason (a link where their folder
// belongs, a folder the user may not write).
QString albumsRefusedMessage(const QStringList &reasons);

// Files the album's record lists that are not what the album wrote there
// (another file, or a link, took their place): not deleted.
QString filesLeftAloneMessage(const QStringList &paths);

// Records that could not be used (too large, or a link in their place):
// those albums are made again from scratch.
QString recordsRefusedMessage(const QStringList &reasons);

// Folders of the tree whose contents could not be listed, each with the
// reason: their photos are not in the album.
QString foldersUnreadableMessage(const QStringList &reasons);

// Folders deeper than the walk goes (`depth` folders below the root): what
// is below them is not published.
QString foldersTooDeepMessage(int depth, const QStringList &folders);

// The program's own folder (frames, settings) lies inside the tree: it is
// no album, and nothing is written into it.
QString programFolderLeftOutMessage(const QString &folder);

} // namespace Orvella
