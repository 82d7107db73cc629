#pragma once

#include "common/settings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Orvella {

// The picture frames on disk, below the program folder:
//   Frames/<category>/<frame>/ with the frame's element bitmaps.
// A model for the Frames menu and the frame browser: the sorted category
// list, up to ten numbered categories (1..10) with up to 251 frames each, and
// the current frame. Only folders count; files in the root or a category are
// ignored, as are hidden (dot) folders. Categories are sorted by name without
// regard to case, and so are the frames of a category (the folder listing
// itself has no useful order).
//
// Owned by the window (or the command-line run) and used on one thread.
class FrameLibrary
{
public:
    static constexpr int MaxCategories = 10;
    static constexpr int MaxFramesPerCategory = 251;

    struct Category
    {
        QString name;
        QStringList frames;
    };

    enum class Scan { Complete, TooManyCategories };

    // Scans program folder + "/Frames/" (created when missing). With frames
    // in more categories than ten, ends the scan early (TooManyCategories):
    // the numbered categories keep what was found, the category list stays
    // empty.
    Scan LoadBorders(const QString &programFolder);

    // Every category name, sorted; also those beyond the tenth and those
    // without frames. What the browser's category list shows.
    const QStringList &categoryNames() const { return m_categoryNames; }

    // Category 1..10 (the first ten names); its frames may be empty, and then
    // the Frames menu shows no submenu for it.
    int numberedCategoryCount() const { return int(m_categories.size()); }
    const Category &category(int number) const { return m_categories.at(number - 1); }

    // The name of frame `position` (from 0) of category 1..10; empty when
    // there is none.
    QString FrameNameAt(int category, int position) const;

    // Makes frame `position` of `category` the current one and stores its
    // folder in settings.FramePath. Category -1 selects the current frame
    // again. A category outside 1..10 leaves FramePath alone.
    void SelectFrame(int category, int position, Settings &settings);

    // Selects the frame whose name FramePath ends with, the first category in
    // order winning, and shows its category in the browser. When no frame of
    // that name exists, nothing is selected and FramePath stays as it is.
    void RestoreFrameSelection(Settings &settings);

    // The current frame: category 1..10 (0 while none) and position.
    int CurCat() const { return m_curCat; }
    int CurFrame() const { return m_curFrame; }

    // The category the frame browser shows: an index into categoryNames(), or
    // -1 when the list is empty.
    int shownCategory() const { return m_shownCategory; }
    void setShownCategory(int index) { m_shownCategory = index; }

    // The folder of a frame, as FramePath stores it (ending with '/').
    QString framePath(const QString &categoryName, const QString &frameName) const;

    static QString libraryFolder(const QString &programFolder);

private:
    QString m_programFolder;
    QStringList m_categoryNames;
    QList<Category> m_categories;
    int m_curCat = 0;
    int m_curFrame = 0;
    int m_shownCategory = -1;
};

} // namespace Orvella
