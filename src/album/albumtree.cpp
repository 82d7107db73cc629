#include "album/albumtree.h"

#include "common/nameorder.h"
#include "common/paths.h"
#include "jobs/imagelist.h"

#include <QDir>
#include <QFileInfo>

namespace Orvella {

namespace {

bool isOwnOrHidden(const QString &name)
{
    return name.startsWith(QLatin1Char('.'))
        || name.startsWith(QLatin1String("index"), Qt::CaseInsensitive);
}

// The folders directly below `path` the walk enters, in name order.
QStringList walkedSubfolders(const QString &path)
{
    QStringList names;
    const QFileInfoList entries
        = QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || isOwnOrHidden(entry.fileName()))
            continue;
        names << entry.fileName();
    }
    sortNamesIgnoringCase(names);
    return names;
}

struct Walker
{
    QString root;
    bool allFormats;
    bool recursive;
    AlbumTree tree;

    // Adds the folder and those below it; returns its index, or -1 when
    // nothing in it is published.
    int walk(const QString &relative, const QString &name, int depth)
    {
        const QString path = root + relative;
        AlbumFolder folder { relative, name, listImageFiles(path, allFormats), {}, -1, 0 };
        sortNamesIgnoringCase(folder.photos);
        const int index = int(tree.folders.size());
        tree.folders.append(folder);
        // Deep enough for any real library; a bound all the same.
        constexpr int MaxDepth = 64;
        QList<int> children;
        int below = int(folder.photos.size());
        if (recursive && depth < MaxDepth) {
            for (const QString &sub : walkedSubfolders(path)) {
                const int child = walk(relative + sub + QLatin1Char('/'), sub, depth + 1);
                if (child >= 0) {
                    children << child;
                    below += tree.folders[child].photosBelow;
                }
            }
        }
        AlbumFolder &self = tree.folders[index];
        self.children = children;
        self.photosBelow = below;
        for (const int child : children)
            tree.folders[child].parent = index;
        if (below == 0 && index > 0) {
            tree.unpublished << relative;
            tree.folders.removeAt(index); // the last one: nothing was kept below it
            return -1;
        }
        return index;
    }
};

} // namespace

AlbumTree walkAlbumTree(const QString &root, bool allFormats, bool recursive)
{
    Walker walker { withTrailingSlash(root), allFormats, recursive, {} };
    walker.walk(QString(), QDir(walker.root).dirName(), 0);
    return walker.tree;
}

} // namespace Orvella
