#include "album/albumtree.h"

#include "album/albummanifest.h"
#include "common/nameorder.h"
#include "common/paths.h"
#include "common/treefiles.h"
#include "jobs/imagelist.h"

#include <QDir>

namespace Orvella {

namespace {

bool isOwnOrHidden(const QString &name)
{
    return name.startsWith(QLatin1Char('.')) || isAlbumOutputFolder(name);
}

struct Walker
{
    QString root;
    TreeFiles files;
    bool allFormats;
    bool recursive;
    QString programFolder; // resolved, with its slash; empty for none
    AlbumTree tree;

    // The folders directly below `relative` the walk enters, in name order.
    QStringList subfolders(const QString &relative, const QStringList &names)
    {
        QStringList found;
        for (const QString &name : names) {
            if (isOwnOrHidden(name) || files.entry(relative + name) != TreeFiles::Entry::Folder)
                continue;
            if (!programFolder.isEmpty()
                && withTrailingSlash(resolvedPath(root + relative + name)) == programFolder) {
                tree.programFolderLeftOut = programFolder;
                continue;
            }
            found << name;
        }
        sortNamesIgnoringCase(found);
        return found;
    }

    // Adds the folder and those below it; returns its index, or -1 when
    // nothing in it is published.
    int walk(const QString &relative, const QString &name, int depth)
    {
        const QString path = root + relative;
        const Result<QStringList> names = files.names(relative);
        if (!names)
            tree.unreadable << names.error();
        AlbumFolder folder { relative, name,
            names ? listImageFiles(path, allFormats) : QStringList(), {}, -1, 0 };
        sortNamesIgnoringCase(folder.photos);
        const int index = int(tree.folders.size());
        tree.folders.append(folder);
        QList<int> children;
        int below = int(folder.photos.size());
        const QStringList subs = names && recursive ? subfolders(relative, *names) : QStringList();
        if (depth >= MaxAlbumTreeDepth && !subs.isEmpty())
            tree.tooDeep << relative;
        for (const QString &sub : depth < MaxAlbumTreeDepth ? subs : QStringList()) {
            const int child = walk(relative + sub + QLatin1Char('/'), sub, depth + 1);
            if (child >= 0) {
                children << child;
                below += tree.folders[child].photosBelow;
            }
        }
        AlbumFolder &self = tree.folders[index];
        self.children = children;
        self.photosBelow = below;
        for (const int child : children)
            tree.folders[child].parent = index;
        if (below == 0 && index > 0) {
            // One that could not be read may still hold photos.
            if (names)
                tree.unpublished << relative;
            tree.folders.removeAt(index); // the last one: nothing was kept below it
            return -1;
        }
        return index;
    }
};

} // namespace

AlbumTree walkAlbumTree(
    const QString &root, bool allFormats, bool recursive, const QString &programFolder)
{
    // Compared with links on the way resolved alike on both sides.
    const QString own
        = programFolder.isEmpty() ? QString() : withTrailingSlash(resolvedPath(programFolder));
    Walker walker { withTrailingSlash(root), TreeFiles(root), allFormats, recursive, own, {} };
    walker.walk(QString(), QDir(walker.root).dirName(), 0);
    return walker.tree;
}

} // namespace Orvella
