#pragma once

#include <QString>

// What a path the user hands the window names (typed or pasted into the
// location field, dropped on the window, given with --window) and where the
// window goes for it. Reads the file system; shows nothing.
namespace Orvella {

enum class PathKind {
    Folder, // shown as the current folder
    Image, // its folder shown and the image made current
    Package, // a frame package (*.cfp)
    Missing, // nothing there
    Unreadable, // a folder that cannot be listed
    NotListed, // a file the image list does not show
    NotAFile, // neither file nor folder (a named pipe, a link in a loop); see reason
};

struct PathTarget
{
    PathKind kind = PathKind::Missing;
    QString path; // absolute and clean
    QString folder; // the folder to show, ending in '/' (Folder, Image)
    QString file; // the image's name in that folder (Image)
    QString reason; // what it is or why it cannot be reached (NotAFile)
};

// The path in `text` as people type and paste it: surrounding spaces and
// quotes removed, a file:// address read as its path, a leading ~ as the
// home folder; a relative path is taken from `base`.
QString pathFromText(const QString &text, const QString &base);

// What the absolute `path` names; an image counts only when the folder's
// image list (with the more-formats switch as given) shows it.
PathTarget classifyPath(const QString &path, bool allFormats);

// Why the window cannot go where the target points, for the user; empty for
// a folder or an image. A package is named as something to drop on the
// window.
QString pathProblem(const PathTarget &target, bool allFormats);

} // namespace Orvella
