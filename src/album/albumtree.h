#pragma once

#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Orvella {

// A folder of a photo library, as published: where it is below the root and
// what it holds.
struct AlbumFolder
{
    QString relative; // "" for the root, else "2024/summer/" (with its slash)
    QString name; // the folder's own name ("summer"; the root's too)
    QStringList photos; // its images, in the program's name order
    QList<int> children; // folders below it that are published, in name order
    int parent = -1; // none for the root
    int photosBelow = 0; // its photos and those of every folder below it
};

// The folders of a tree, the root first, each before the folders below it.
// Only folders that hold photos, or have such folders below them, are
// published (`folders`); the others are listed in `unpublished` (a folder
// published by an earlier run may have lost its photos since).
struct AlbumTree
{
    QList<AlbumFolder> folders;
    QStringList unpublished; // relative paths, as AlbumFolder::relative
    // Folders whose contents could not be listed (each error names it).
    QList<Error> unreadable;
    // Folders at the walk's depth limit that have folders below them, which
    // are not looked at (relative paths).
    QStringList tooDeep;
    // The program folder, when it lies below the root: never published.
    QString programFolderLeftOut;
};

// How many folders below the root the walk goes: deep enough for any real
// library; a bound all the same.
inline constexpr int MaxAlbumTreeDepth = 64;

// Walks `root` (with or without its trailing slash) and the folders below
// it, reached without following links. Hidden folders and the album's own
// output folders (index/ and the siblings it names) are skipped, and so is
// every link to a folder: it leads out of the root or back into it, where
// the tree already is. Names that are no UTF-8 text are left alone. With
// `recursive` false only the root is looked at. The program folder (its
// frames are images too) is left out wherever it is met.
AlbumTree walkAlbumTree(
    const QString &root, bool allFormats, bool recursive, const QString &programFolder = {});

} // namespace Orvella
